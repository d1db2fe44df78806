#pragma once

#include <QDialog>
#include <QString>

class AppContext;
class QCheckBox;
class QPushButton;

// The program as the support e-mails name it: "<title>, <version> - <system>".
QString programSignature(const QString& title, const QString& version, const QString& system);
// The running program's signature.
QString programSignature();

// The mail links of the support buttons. Subject and body are
// percent-encoded; an empty address gives an empty link.
enum class SupportMail { Email, Bug, Translator, Developer };
QString supportMailLink(const QString& address, SupportMail kind, const QString& signature);

// The support window "Support Page": thanks, ways to support the
// development, and "not show again" (HideSupportPage).
class SupportWindow : public QDialog {
    Q_OBJECT
public:
    SupportWindow(AppContext& app, QWidget* parent);

    QPushButton* btnSupport1 = nullptr;
    QPushButton* btnSupport3 = nullptr;
    QPushButton* btnSupport4 = nullptr;
    QPushButton* btnSupport5 = nullptr;
    QPushButton* btnSupportOK = nullptr;
    QCheckBox* hidesupportpage = nullptr;

private:
    AppContext& app_;
};

// The Support pane's ribbon buttons (and the left menu's Facebook button):
// true when `button` is one of them and its handler ran.
bool supportButtonClicked(AppContext& app, QWidget* window, const QString& button);

// Shows the support window modally.
void showSupportPage(AppContext& app, QWidget* window);
