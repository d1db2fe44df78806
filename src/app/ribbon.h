#pragma once

#include "app/ribbonlayout.h"
#include "base/settingscontrols.h"
#include "ui/widgets/picturefield.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>

class MainIni;
class QLabel;
class QLineEdit;
class QToolButton;
class TextTable;
struct DesignCaptions;

// The ribbon `maintoolbar`: seven tabs (spktab1 ... spktab6, SpkTab7) of
// panes (spkpanel1 ..., SpkPane1, SpkPane3) of large buttons (mbtn1 ...,
// btnLogout, btnExit, btnSearch ...), as `layout` places them. Buttons that
// the design leaves disabled wait for the login. Tabs, panes and buttons
// carry their names as object names; a click of any button is reported by
// name.
class Ribbon : public QTabWidget {
    Q_OBJECT
public:
    Ribbon(RibbonLayout layout, const TextTable& texts, QWidget* parent = nullptr);

    // The button, pane or tab with that object name, or nullptr.
    QToolButton* button(const QString& name) const;
    QWidget* pane(const QString& name) const;
    QWidget* tab(const QString& name) const;
    // Every button's name, tab by tab, pane by pane.
    QStringList buttonNames() const;
    // The caption a tab, pane or button shows now; empty for other names.
    QString caption(const QString& item) const;

    // The captions the text table gives (see ribbonCaptions) in the current
    // language.
    void applyCaptions(const TextTable& texts);
    // The design captions of the other items, translated where `captions`
    // holds one (by object name or English text), otherwise in English.
    void applyDesignCaptions(const DesignCaptions& captions);

    // Shows or hides a button or a pane (the Modules switches); unknown names
    // and empty names do nothing.
    void setItemVisible(const QString& item, bool visible);
    bool itemVisible(const QString& item) const;

    RibbonStyle ribbonStyle() const { return style_; }
    void setRibbonStyle(RibbonStyle style);
    // The style of an item of the style list `toolbarstyle` (0 to 4; the two
    // Metro items map crosswise to the ribbon's own order). Any other index
    // leaves the style as it is; returns whether the index named a style.
    bool applyToolbarStyle(int index);
    // The style list's change handler: applies the style and stores the
    // item index as ToolbarStyle.
    void toolbarstyleChange(int index, MainIni& ini);

signals:
    void buttonClicked(const QString& name);

private:
    RibbonLayout layout_;
    QSet<QString> textCaptioned_;
    RibbonStyle style_ = RibbonStyle::Office2007Silver;
};

// The top panel `pnlToolbar`: the ribbon, and at its right the current
// vehicle (`vehicle`, covered by `hidevehicle` while the Vehicle page has the
// focus), its picture `toolbarpicture` on the panel `tbpicturepanel` (shown
// as the setting ShowActiveVehicle says), the open module's name
// `lbactivemodule`, and the signs `mesimg` (new message) and `alarm` (due
// item), hidden until subsystem logic shows them.
class RibbonPanel : public QWidget {
    Q_OBJECT
public:
    RibbonPanel(RibbonLayout layout, const TextTable& texts, QWidget* parent = nullptr);

    Ribbon* maintoolbar = nullptr;
    QLineEdit* vehicle = nullptr;
    QWidget* hidevehicle = nullptr;
    QWidget* tbpicturepanel = nullptr;
    PictureField* toolbarpicture = nullptr;
    QLabel* lbactivemodule = nullptr;
    QToolButton* mesimg = nullptr;
    QToolButton* alarm = nullptr;

    // A ribbon button or one of the two signs by object name, or nullptr.
    QToolButton* button(const QString& name) const;
    void applyCaptions(const TextTable& texts) { maintoolbar->applyCaptions(texts); }
    void applyDesignCaptions(const DesignCaptions& captions) {
        maintoolbar->applyDesignCaptions(captions);
    }
    // The current vehicle's IDNAME shown in `vehicle`; empty: none picked.
    QString currentVehicle() const;
    // tab1Enter / tab1Exit: covers the vehicle's name or shows it again.
    void setVehicleCovered(bool covered);
    // The current vehicle's picture as stored (empty: none).
    void showVehiclePicture(const QByteArray& bytes);

signals:
    // Ribbon buttons and the two signs.
    void buttonClicked(const QString& name);
};
