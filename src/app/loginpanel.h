#pragma once

#include <QFrame>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The login panel `pnlLogin` across the top of the main window: the user
// list `username` (pick only) and the password edit `password`, each after
// its label (`lbusername`, `lbpassword`), the buttons `btnLogin`, `changebtn`
// and `specloginbtn`, and the user's picture `DBImage2`. The window connects
// the buttons to its handlers.
class LoginPanel : public QFrame {
    Q_OBJECT
public:
    explicit LoginPanel(QWidget* parent = nullptr);

    QLabel* lbusername;
    QComboBox* username;
    QLabel* lbpassword;
    QLineEdit* password;
    QPushButton* btnLogin;
    QPushButton* changebtn;
    QPushButton* specloginbtn;
    QLabel* DBImage2;

    // Fills the user list (sorted) and keeps the current choice when it is
    // still offered.
    void setUsers(const QStringList& names);
    // Logged out: list, password and Login usable; logged in: all disabled.
    void setLoggedOut(bool loggedOut);
};
