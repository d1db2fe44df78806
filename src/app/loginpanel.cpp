/*
 * Lays out the login row and keeps its user list and its enabled state. The constructor creates
 * the widgets and gives each an object name, then the layout fixes their order from left to right.
 * Afterwards setUsers() refills the list and setLoggedOut() switches the inputs; checking the
 * login is left to whoever connects to the buttons.
 */
#include "app/loginpanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

LoginPanel::LoginPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("pnlLogin"));
    setFixedHeight(74);
    setFrameShape(QFrame::StyledPanel);

    DBImage2 = new QLabel(this);
    DBImage2->setObjectName(QStringLiteral("DBImage2"));
    DBImage2->setFixedSize(64, 64);
    // The picture is stretched to the full 64 by 64 label, so one that is not square loses its
    // proportions.
    DBImage2->setScaledContents(true);

    username = new QComboBox(this);
    username->setObjectName(QStringLiteral("username"));
    username->setEditable(false);
    username->setMinimumWidth(180);

    password = new QLineEdit(this);
    password->setObjectName(QStringLiteral("password"));
    password->setEchoMode(QLineEdit::Password);
    password->setMinimumWidth(180);

    lbusername = new QLabel(QStringLiteral("User name"), this);
    lbusername->setObjectName(QStringLiteral("lbusername"));
    lbusername->setBuddy(username);
    lbpassword = new QLabel(QStringLiteral("Password"), this);
    lbpassword->setObjectName(QStringLiteral("lbpassword"));
    lbpassword->setBuddy(password);

    btnLogin = new QPushButton(QStringLiteral("Login"), this);
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    btnLogin->setDefault(true);
    btnLogin->setAutoDefault(true);

    changebtn = new QPushButton(QStringLiteral("Change database"), this);
    changebtn->setObjectName(QStringLiteral("changebtn"));
    specloginbtn = new QPushButton(QStringLiteral("Special login"), this);
    specloginbtn->setObjectName(QStringLiteral("specloginbtn"));

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(DBImage2);
    layout->addWidget(lbusername);
    layout->addWidget(username);
    layout->addSpacing(8);
    layout->addWidget(lbpassword);
    layout->addWidget(password);
    layout->addWidget(btnLogin);
    layout->addStretch(1);
    layout->addWidget(changebtn);
    layout->addWidget(specloginbtn);

    // Enter in the password edit presses Login.
    connect(password, &QLineEdit::returnPressed, btnLogin, &QPushButton::click);
}

void LoginPanel::setUsers(const QStringList& names) {
    // Read before clear(), which drops the current choice along with the items.
    const QString current = username->currentText();
    QStringList sorted = names;
    sorted.sort();
    username->clear();
    username->addItems(sorted);
    const int at = username->findText(current);
    // With "ben" chosen, the new names "carl" and "ben" sort to "ben", "carl" and index 0 keeps
    // "ben". If "ben" is gone the first name is chosen, and an empty list gives -1, no choice.
    username->setCurrentIndex(at >= 0 ? at : (sorted.isEmpty() ? -1 : 0));
}

// The change and special login buttons are not touched and keep their state in both cases.
void LoginPanel::setLoggedOut(bool loggedOut) {
    username->setEnabled(loggedOut);
    password->setEnabled(loggedOut);
    btnLogin->setEnabled(loggedOut);
}
