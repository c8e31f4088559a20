#pragma once

class QString;
class QTranslator;

// Qt's own texts (the standard context menus of text boxes and scroll bars, Qt's file and print
// dialogs, the standard buttons of message boxes) in Russian, the language of every caption of
// the program, whatever the system's locale says: Qt's translation qtbase_ru.qm.

// Where the translation lies: in the translations folder of the system's Qt where Qt is the
// system's (Linux); in the folder "translations" beside the programs where they carry Qt with
// them (Windows).
QString QtTranslationsFolder();

// Installs qtbase_ru.qm from folder for the whole application; the application owns it, and
// deleting it removes it. A file that is missing or unreadable is no error: Qt keeps its English
// texts, nothing is shown, and the result is null. Texts Qt made before are not made again, so
// install it before any of Qt's own texts (a context menu, a dialog) is made.
QTranslator* InstallQtTranslation(const QString& folder);
