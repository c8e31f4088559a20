#pragma once

// The program's three windows, created at start-up in this order and living until exit:
// the questionnaire (Form1), the block editor (Form2, hidden until opened from the menu of the
// administrator edition) and the About window (Form3, hidden until opened).
//
// Data flows through them like this:
//  List.txt -> ReadQuestList -> question page rows -> chosen answers -> TextMatches -> results page
//  editor: List.txt + textsFile.txt -> EditQuests/EditTexts -> edits -> "Применить" -> both files
//  About window: about.txt -> its labels
//
// Each window keeps the controls of its description as public members under the description's
// names, beside its public event handlers, so that another window's handler or a test reaches
// them as the design does. Every control also carries its name as object name, and every
// generated control a numbered one ("QuestCombo3", "CondMode0"), for tests that find them with
// findChild. What a window keeps for itself (its helpers, state the description does not name)
// is private.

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
