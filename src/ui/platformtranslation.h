#pragma once

class QString;

// Qt's own texts (the buttons of message boxes, the file and print dialogs)
// in the language of `code`, from the translations installed with Qt. English,
// or a language Qt has no translation for, shows them in English.
void loadPlatformTranslation(const QString& code);
