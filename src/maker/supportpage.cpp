/*
 * Answers the support buttons of the About page and shows a dialog with further ways to help.
 * supportButtonClicked maps a button's name to one of a few helpers that open a document, a web
 * address, a page on the maker's server or a mail link. Each helper runs guarded and reports under
 * a fixed handler name. The dialog's own buttons use the same helpers, so a change to one affects
 * both places. Mail links are built by supportMailLink from the address in the settings and a
 * signature of program and system.
 */
#include "maker/supportpage.h"

#include "base/appcontext.h"
#include "base/dialogs.h"
#include "base/guarded.h"
#include "base/settingskeys.h"
#include "ui/makerserver.h"
#include "ui/widgets/wraplabel.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("Rodavo");

// Encodes everything but letters, digits and a few marks, so "a b" becomes "a%20b". The result is
// plain ASCII, which makes the Latin-1 conversion lossless.
QString encoded(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// Opens a web address of the settings; an empty one is reported once.
void openAddress(AppContext& app, QWidget* window, const char* calledBy, const QString& address) {
    guarded(app.report, calledBy, [&] {
        if (address.trimmed().isEmpty())
            app.dialogs().showMessage(app.texts, "msg_122", "maker_4", Dialogs::Kind::Information,
                                      Dialogs::Ok);
        else
            app.platform.opener.openUrl(address.trimmed());
    });
    (void)window;
}

// The address is put together only after makerServerSet has agreed, since it is built from the
// server setting.
void openMakerPage(AppContext& app, QWidget* window, const char* calledBy, const QString& path) {
    guarded(app.report, calledBy, [&] {
        if (makerServerSet(app, window))
            app.platform.opener.openUrl(makerAddress(app.ini, path));
    });
}

// The link comes back empty when no support address is set; the user is then told, and no mail
// program is opened.
void openMail(AppContext& app, const char* calledBy, SupportMail kind) {
    guarded(app.report, calledBy, [&] {
        const QString link =
            supportMailLink(app.ini.get(keys::SupportEmail), kind, programSignature());
        if (link.isEmpty())
            app.dialogs().showMessage(app.texts, "msg_122", "maker_4", Dialogs::Kind::Information,
                                      Dialogs::Ok);
        else
            app.platform.opener.openUrl(link);
    });
}

// A document of the program folder; a missing one is silent.
void openDocument(AppContext& app, const char* calledBy, const QString& relative) {
    guarded(app.report, calledBy, [&] {
        const QString path = QDir(app.programFolder()).filePath(relative);
        if (QFileInfo::exists(path))
            app.platform.opener.openFile(path);
    });
}

// Serves both mbtn75 on the About page and btnSupport1 in the dialog, so faults from either are
// reported as mbtn75Click.
void openFacebookPage(AppContext& app, QWidget* window) {
    openAddress(app, window, "mbtn75Click", app.ini.get(keys::FacebookPageAddress));
}
void openFacebookGroup(AppContext& app, QWidget* window) {
    openAddress(app, window, "btnFacebookClick", app.ini.get(keys::FacebookGroupAddress));
}

} // namespace

// Takes its parts as arguments, so the format does not depend on the running system: "App", "1.2"
// and "Linux 64bit" give "App, 1.2 - Linux 64bit".
QString programSignature(const QString& title, const QString& version, const QString& system) {
    return title + QStringLiteral(", ") + version + QStringLiteral(" - ") + system;
}

QString programSignature() {
#ifdef Q_OS_WIN
    const QString system = QStringLiteral("Windows");
#else
    // The kernel type comes in lower case, so "linux" is shown as "Linux". The test for empty
    // keeps the index below within the string.
    QString system = QSysInfo::kernelType();
    if (!system.isEmpty())
        system[0] = system[0].toUpper();
#endif
    // WordSize is the pointer size the program was built with: a 32-bit build says 32bit on a
    // 64-bit system too.
    return programSignature(kTitle, QStringLiteral(RODAVO_VERSION),
                            system + QStringLiteral(" %1bit").arg(QSysInfo::WordSize));
}

// Returns an empty string for a blank address, which openMail takes as not set. In a bug report
// the signature goes into the body, leaving the subject open at its end for the user's words; the
// other kinds carry it in the subject and have an empty body.
QString supportMailLink(const QString& address, SupportMail kind, const QString& signature) {
    const QString to = address.trimmed();
    if (to.isEmpty())
        return {};
    QString subject;
    QString body;
    switch (kind) {
    case SupportMail::Email:
        subject = QStringLiteral("Email Support - ") + signature;
        break;
    case SupportMail::Bug:
        subject = QStringLiteral("Bug report! Problem: ");
        body = signature;
        break;
    case SupportMail::Translator:
        subject = QStringLiteral("Application for translation - ") + signature;
        break;
    case SupportMail::Developer:
        subject = QStringLiteral("Application for support - ") + signature;
        break;
    }
    // Encoding turns the @ of the address into %40, so it is put back. A ? or & in the address,
    // subject or body stays encoded, as it would otherwise start a new field of the link.
    return QStringLiteral("mailto:") +
           encoded(to).replace(QStringLiteral("%40"), QStringLiteral("@")) +
           QStringLiteral("?subject=") + encoded(subject) + QStringLiteral("&body=") +
           encoded(body);
}

SupportWindow::SupportWindow(AppContext& app, QWidget* parent) : QDialog(parent), app_(app) {
    setObjectName(QStringLiteral("supportfrm"));
    setWindowTitle(QStringLiteral("Support Page"));
    auto* column = new QVBoxLayout(this);
    auto* heading = new QLabel(
        QStringLiteral("First of all, thank you very much for using my software!"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    column->addWidget(heading);
    auto* note = new WrapLabel(
        QStringLiteral("If you like it, please support the development in one of these ways:"),
        this);
    note->setAlignment(Qt::AlignCenter);
    column->addWidget(note);

    auto* grid = new QGridLayout;
    // Adds one row, text on the left and button on the right, and returns the button for the
    // member. Both widgets have the dialog as parent, which deletes them.
    const auto line = [&](int row, const char* text, const char* name, const char* caption) {
        grid->addWidget(new QLabel(QString::fromUtf8(text), this), row, 0);
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        grid->addWidget(b, row, 1);
        return b;
    };
    btnSupport1 = line(0, "Visit the Facebook page and like, follow or SHARE that", "btnSupport1",
                       "Visit Official Facebook page");
    btnSupport3 =
        line(1, "Join to my closed Facebook group", "btnSupport3", "Visit Private Facebook Group");
    btnSupport4 = line(2, "Make translation (google translation correction or new one)",
                       "btnSupport4", "Application for translator");
    btnSupport5 = line(3, "Give additional support, e.g.: create android joined app, etc...",
                       "btnSupport5", "Contact with the developer");
    column->addLayout(grid);

    auto* bottom = new QHBoxLayout;
    hidesupportpage = new QCheckBox(QStringLiteral("not show again"), this);
    hidesupportpage->setObjectName(QStringLiteral("hidesupportpage"));
    hidesupportpage->setChecked(false);
    btnSupportOK = new QPushButton(QStringLiteral("OK"), this);
    btnSupportOK->setObjectName(QStringLiteral("btnSupportOK"));
    bottom->addWidget(hidesupportpage);
    bottom->addStretch(1);
    bottom->addWidget(btnSupportOK);
    column->addLayout(bottom);
    // Has to come after the last widget is added, because the fixed size is taken from the
    // finished layout.
    setFixedSize(sizeHint());

    connect(btnSupport1, &QPushButton::clicked, this, [this] { openFacebookPage(app_, this); });
    connect(btnSupport3, &QPushButton::clicked, this, [this] { openFacebookGroup(app_, this); });
    connect(btnSupport4, &QPushButton::clicked, this,
            [this] { openMail(app_, "btnSupport4Click", SupportMail::Translator); });
    connect(btnSupport5, &QPushButton::clicked, this,
            [this] { openMail(app_, "btnSupport5Click", SupportMail::Developer); });
    connect(btnSupportOK, &QPushButton::clicked, this, &QDialog::accept);
    // Stored at each toggle and not on OK, so the choice holds however the dialog is closed.
    connect(hidesupportpage, &QCheckBox::toggled, this,
            [this](bool on) { app_.ini.set(keys::HideSupportPage, on); });
}

// The dialog lives on the stack, so it exists only for the length of the modal call.
void showSupportPage(AppContext& app, QWidget* window) {
    SupportWindow supportfrm(app, window);
    app.dialogs().modal(supportfrm);
}

// Returns false only for a name it does not know. True means the name was recognised, not that
// something opened: a missing document or an unset address also ends in true. A new support button
// needs its name here as well as in the list of makerPages.
bool supportButtonClicked(AppContext& app, QWidget* window, const QString& button) {
    const auto is = [&button](const char* name) { return button == QLatin1String(name); };
    if (is("btnReadme"))
        openDocument(app, "btnReadmeClick", QStringLiteral("readme.txt"));
    else if (is("btnUserguide"))
        openDocument(app, "btnUserguideClick", QStringLiteral("doc/userguide.pdf"));
    else if (is("btnEmail"))
        openMail(app, "btnEmailClick", SupportMail::Email);
    else if (is("btnBug"))
        openMail(app, "btnBugClick", SupportMail::Bug);
    else if (is("mbtn75"))
        openFacebookPage(app, window);
    else if (is("btnFacebook"))
        openFacebookGroup(app, window);
    else if (is("btnYouTube"))
        openAddress(app, window, "btnYouTubeClick", app.ini.get(keys::VideoChannelAddress));
    else if (is("btnWebsite"))
        openMakerPage(app, window, "btnWebsiteClick", QString());
    else if (is("btnHelpDesk"))
        openMakerPage(app, window, "btnHelpDeskClick", QStringLiteral("helpdesk"));
    else if (is("btnSupportPage"))
        guarded(app.report, "btnSupportPageClick", [&] { showSupportPage(app, window); });
    else
        return false;
    return true;
}
