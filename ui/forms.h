#pragma once

// The program's three windows, created at start-up in this order and living until exit:
// the questionnaire (Form1), the block editor (Form2, hidden until opened from the menu of the
// administrator edition) and the About window (Form3, hidden until opened).
//
// Data flows through them like this:
//  List.txt -> ReadQuestList -> question page rows -> chosen answers -> TextMatches -> results page
//  editor: List.txt + textsFile.txt -> EditQuests/EditTexts -> edits -> "Применить" -> both files
//  About window: about.txt -> its labels

class TForm1;
class TForm2;
class TForm3;

extern TForm1* Form1;
extern TForm2* Form2;
extern TForm3* Form3;

// The two editions differ only in their window descriptions: the administrator edition shows the
// editor's menu entry; the user edition's About window carries one label more and places the
// version further left.
enum class Edition { User, Administrator };
