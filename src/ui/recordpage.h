#pragma once

#include "base/settingskeys.h"
#include "data/value.h"
#include "ui/fieldbinder.h"
#include "ui/moduledefs.h"
#include "ui/recorddeclaration.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class AppContext;
class ERefused;
class Row;
class SettingsControls;
struct QuickAddButton;
namespace form {
struct Form;
}
struct GridColourRule;
struct GridSortRule;
class Dataset;
class DatasetModel;
class QAbstractButton;
class QHBoxLayout;
class WrapRow;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class RecordPage;

// A record one page begins on another module's page (a fill-up joined to a
// trip, a service made from a note): the module's button, the page that
// begins it, and the values the new record starts with.
struct RecordToBegin {
    QString button; // the module's ribbon button (mbtn31)
    QString page;   // the page that begins the record (tab2)
    std::vector<std::pair<QString, Value>> values;
    QString calledBy; // the handler an error report names
    // Leaving the begun record asks first, as after typing.
    bool touched = false;
};

// What a record page asks of the main window. The defaults stand for a
// window that does none of it. (The Main page's vehicle, site and odometer
// are the session's working vehicle.)
class PageShell {
public:
    virtual ~PageShell() = default;
    // Shows the Main page (a page's Home button leaves its page so).
    virtual void showMainPage() {}
    // The Main page's vehicle pick for the current row of its vehicle list
    // (DBGrid8): the working vehicle and its summaries.
    virtual void DBGrid8CellClick() {}
    // Rebuilds the Main page's reminder list and gauges for its vehicle.
    virtual void ShowMainReminder() {}
    // The settings controls (what the Settings page shows and the window's
    // creation loads from the settings file), for a page that shows one of
    // them; null in a window without them.
    virtual SettingsControls* settingsControls() { return nullptr; }
    // Runs the module switch of a button on a page (btnOldTireModule) as a
    // ribbon button's click runs its own.
    virtual void runModuleSwitch(const QString& /*button*/) {}
    // Reads the Main page's list of active sites again (after a site was
    // stored or deleted).
    virtual void reloadSites() {}
    // Opens the online vehicle database window modally (the Main page's
    // onlinedbbtn) and returns when it is closed.
    virtual void onlinedbbtnClick() {}
    // Shows or hides the reliability index of the Main page's header, with
    // `total` as its figure (empty: none yet).
    virtual void showReliabilityIndex(bool /*shown*/, const QString& /*total*/) {}
    // Makes the page area visible again (a page whose work failed while it
    // was hidden).
    virtual void showWorkarea() {}
    // Writes reminder.txt from the due-item list and sends the reminder
    // e-mail.
    virtual void btnReminderEmailClick() {}
    // Shows the window's new-message sign while the logged-in user has
    // unread messages, hides it otherwise.
    virtual void CheckNewMessage() {}
    // Opens the module of `record.button` as its ribbon button does (rights
    // and the leave protocol included) and begins there a new record with
    // the values given, left unsaved for the user. The page that began it,
    // or nullptr when none did: nothing was written then.
    virtual RecordPage* openAndBegin(const RecordToBegin& /*record*/) { return nullptr; }
    // The module rights a user may be given, by number, as the window's
    // pages declare them; none in a window without pages.
    virtual std::span<const ModuleRight> moduleRights() const { return {}; }
};

// A page that edits the rows of one dataset with the buttons New, Save,
// Delete, Cancel and Refresh, a list grid and controls bound to the current
// row. The convention is implemented here once; a page declares how it
// differs (Declaration) and overrides a hook only where it departs.
//
// The edit state:
//   idle          New only                      (start, after every operation)
//   row selected  New, Delete, Refresh          (a stored row was clicked)
//   editing       all five                      (a control of a stored row changed)
//   creating      Save, Cancel on, Delete off   (New; the key controls are yellow)
class RecordPage : public QWidget {
    Q_OBJECT
public:
    // A widget outside the page that holds more of its controls (a sheet of
    // the same module): its combo boxes take the page's list loaders and
    // "+" buttons as the page's own do.
    void addFormArea(QWidget& area);

    using Declaration = RecordDeclaration;
    using VehicleBinding = Declaration::VehicleBinding;
    using SiteBinding = Declaration::SiteBinding;
    using Commit = Declaration::Commit;
    using ClosedRows = Declaration::ClosedRows;
    using Required = Declaration::Required;
    using OdometerField = Declaration::OdometerField;
    using RecordCode = Declaration::RecordCode;
    using Default = Declaration::Default;
    using ButtonNames = Declaration::ButtonNames;
    using Picture = Declaration::Picture;

    ~RecordPage() override;

    const Declaration& declaration() const { return decl_; }
    Dataset& dataset() const { return *dataset_; }
    // The dataset of the record this page's records belong to (the Vehicle
    // page's for its tabs); null when they stand alone.
    Dataset* parentDataset() const { return parentDataset_; }
    // Lifts the list's narrowing to the Main page's site (its button that
    // resets the site filter): by default, the filter on the dataset.
    virtual void liftSiteNarrowing();
    FieldBinder& binder() const { return *binder_; }
    DatasetModel* model() const { return model_; }
    // The list grid; nullptr when the page declares none.
    QTableView* grid() const { return grid_; }
    QPushButton* button(const QString& name) const;
    // The page's control named `name` (nullptr when it has none), found
    // once: a handler that runs at each save or typed value finds its
    // controls without walking all of the page's widgets.
    QWidget* control(const QString& name) const;
    template <class T> T* control(const QString& name) const {
        return qobject_cast<T*>(control(name));
    }

    bool creating() const { return creating_; }
    // Edits that leaving the page would drop: Save is enabled, changes are
    // pending, or a typed edit is not yet posted, here or on a child page.
    virtual bool hasPendingEdits() const;
    // Whether a child page holds such edits.
    bool childPagesPending() const;
    // A record New began that the user has not changed yet.
    bool untouchedNewRecord() const;
    // New, then the values given on the new record (the working vehicle
    // when it has none), shown and left unsaved; `touched`: leaving it asks
    // first. False when New began no record (no right): nothing was set.
    bool beginWith(const std::vector<std::pair<QString, Value>>& values, const QString& calledBy,
                   bool touched);

    // Shows the dataset's rows and current row in the grid and controls.
    void showData();

    // The Home button runs `leave` instead of the page's own Home handler
    // (the window's leave protocol, which asks the page what is pending).
    void setHomeHandler(std::function<void()> leave) { homeHandler_ = std::move(leave); }

    // A record page of rows that belong to this page's current row (a
    // person's trainings): its pending edits count as this page's, and its
    // Refresh, which puts this page's dataset back on its row, shows it.
    void addChildPage(RecordPage* child);

signals:
    // Refresh read every dataset again and put the parent dataset back on
    // its row: its page shows it again.
    void parentReread();

public slots:
    // The five buttons' handlers; a page that adds to one overrides it and
    // calls the convention's from its own.
    virtual void btnNewClick();
    virtual void btnSaveClick();
    virtual void btnDeleteClick();
    virtual void btnCancelClick();
    virtual void btnRefreshClick();
    // The grid's cell click (also run by the grid's keys).
    void gridCellClick();
    // The declared list loader, under its own name in error reports.
    void LoadLists();
    // The page's Home button: drops pending edits (asking first when
    // ConfirmNoSave is on and the declaration asks) and shows the Main page.
    void btnHomeClick();

protected:
    RecordPage(AppContext& app, Declaration declaration, PageShell& shell,
               QWidget* parent = nullptr);

    // Builds the page from its form: the button bar (New, Save, Delete,
    // Cancel, Refresh, the filter radios, the Export, First and Last buttons
    // of the dataset, Main), the form and the list grid under it, and binds
    // the form (attach). `addToForm` adds what the table cannot hold (the
    // tabs of another record page) before the form is laid out. Returns the
    // form: its page control, or its one panel.
    QWidget* buildPage(const form::Form& form,
                       const std::function<void(QWidget* body)>& addToForm = {});

    // The page's button bar: New, Save, Delete, Cancel and Refresh (Delete
    // last with deletebutton::kLast), the filter radios, what `extras` adds,
    // then the Export, First and Last buttons of the dataset and Main.
    QWidget* buildButtonBar(const std::function<void(QWidget* bar, WrapRow* row)>& extras = {});

    // Called by the page's constructor once its controls exist: binds the
    // fields, finds the buttons, grid, key controls and filter radios by
    // name, connects the filter radios the list filters know (each checked
    // one filters the dataset under its change handler, e.g. all2Change),
    // and sets the start state (New only).
    void attach(std::vector<FieldBinder::Binding> bindings);
    // The same for the controls of `form`; a declaration without key
    // controls takes those the form marks.
    void attachForm(const form::Form& form);

    // Hooks, each run inside the handler's guard.
    // After the required controls: false stops the Save (the hook tells the user).
    virtual bool validate() { return true; }
    // The new row's values: the declared defaults.
    virtual void fillNewRecord();
    // Last step before the row is posted.
    virtual void beforePost() {}
    // After the save is committed, before the odometer registration.
    virtual void afterCommit() {}
    // After a save that must commit as one was rolled back: what the window
    // shows of its vehicle is read again from what is stored (by default the
    // Main page's odometer box).
    virtual void afterRollback();
    // After the row is stored: the page's rows are read again. A page whose
    // afterCommit already brought them up to date may leave that out.
    virtual void rereadAfterStore();
    // The odometer a saved odometer field is compared with; by default the
    // Main page's current odometer.
    virtual QString comparisonOdometer() const;
    // The last step of a Save that stored its row, of a Delete that deleted
    // it, and of every Cancel.
    virtual void afterSave() {}
    virtual void afterDelete() {}
    virtual void afterCancel() {}
    // The last step of a Refresh that read the rows again.
    virtual void afterRefresh() {}
    // Deletes the current row from the database; by default through the
    // dataset's pending changes.
    virtual void storeDeletion();
    // A stored row was selected: load what belongs to it.
    virtual void onRowSelected() {}
    // Refills the page's combo boxes; by default through the declared loader.
    virtual void loadLists();
    // The row selection; the default is the convention's.
    virtual void selectRow();
    // The row restore of Save, Cancel and Refresh found the list shorter
    // than the remembered row number: lifts the list's filter, by default
    // by checking the All radio. A page whose list has a filter of its own
    // lifts that and returns true: the row is then looked for once more,
    // and the rows are read again when it stays hidden.
    virtual bool liftListFilter();

    // The operations without their guards, for pages that run them from
    // their own handlers.
    void newRecord();
    void save();
    void deleteRecord();
    void cancel();
    virtual void refresh();

    // The created and modified stamps of the dataset's row being edited:
    // CREATEDBY and CREATEDON once, MODIFIEDBY and MODIFIEDON every time.
    void writeStamps();

    // The new-record state; the key controls are yellow while it lasts.
    void setCreating(bool on);
    // Enables the buttons (a button the page lacks is skipped).
    void setButtons(bool newOn, bool saveOn, bool deleteOn, bool cancelOn, bool refreshOn);
    // The grid alone, as after a failed handler: the controls keep what the
    // user typed.
    void syncGrid();
    // Moves the dataset to a row shown in the grid (0-based), writing the
    // controls' edits into the row being left first.
    void moveToGridRow(int row);
    // Tells the user of the first typed text the row cannot take (a date or
    // number in another format, a number out of its field's range), with
    // what the field takes, and brings the field into view; true when every
    // typed text converts.
    bool acceptInput();
    void refuseInput(const InputProblem& problem);
    // The first number of the row (as Save is about to write it) outside
    // the range of what its field measures.
    std::optional<InputProblem> numberOutOfRange() const;
    // Runs the page's list loader under its name (LoadPeopleLists ...):
    // each of the page's combo boxes gets the items its form's line offers.
    void runListLoader(const QString& loader);
    // Connects the "+" buttons of the page's combo boxes that are not yet;
    // attach() does so for the controls that exist by then.
    void placeQuickAddButtons();

    // Whether New may begin a record at all; false ends New silently, before
    // the rights test.
    virtual bool canCreate() const { return true; }

    // The picture labels' handlers: Change loads a picture file chosen by the
    // user into the row being edited (kept or dropped by Save and Cancel);
    // Clear removes the picture of a stored row at once, or of the pending
    // row when the row is new or has unsaved edits.
    void changePicture(const Picture& picture);
    void clearPicture(const Picture& picture);

    bool eventFilter(QObject* watched, QEvent* event) override;
    // A page shown on a row its row handler has not seen runs it.
    void showEvent(QShowEvent* event) override;

    // The handler name used in error reports: "btnSave" + record + "Click".
    QString handlerName(const char* verb) const;
    // Runs a handler body inside the error guard under the handler's name;
    // after a failure the grid is shown as the dataset now stands.
    bool guardedRun(const QString& calledBy, const std::function<void()>& body);

    AppContext& app_;
    PageShell& shell_;

    // Marks the page's own operations while they run: the row they leave
    // current needs no row handler of its own.
    class Operation {
    public:
        explicit Operation(RecordPage& page);
        ~Operation();
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;

    private:
        RecordPage& page_;
    };

private:
    struct Remembered {
        QString id;
        int recNo = 0;
    };
    Remembered remember() const;
    bool storedRowClosed(const QString& id);
    bool vehicleMissing() const;
    QString vehicleOfPage() const;
    void setFilterRadiosEnabled(bool on);
    void selectAllFilter();
    void filterRadioToggled(QRadioButton* radio, bool checked);
    void reopen();
    void cancelRows(bool restore);
    void addPictureViews(std::vector<FieldBinder::Binding>& bindings) const;
    void connectPictureLabels();
    void connectListButtons();
    // The form's "E" buttons open the exchange dialog and write its result
    // into the cost control each names.
    void connectExchangeButtons();
    void exchangeInto(const QString& button, const QString& control);
    void quickAddClick(const QuickAddButton& button);
    std::optional<ERefused> withPlaceToActivate(const ERefused& refused,
                                                const QString& table) const;
    // The page's own widgets of a kind: see recordpage_quickadd.cpp.
    template <typename W> QList<W*> ownWidgets() const;
    // The filter radios all, active, inactive: as declared, or by number.
    QStringList filterRadioNames() const;
    void gridTitleClick(const GridSortRule& rule, int column);
    void restoreRow(int recNo);
    void storeRecord();
    void registerOdometer();
    void gridRowChanged(int row);
    // The dataset changed: the grid and the editors show its current row,
    // and a current row the row handler has not seen yet gets it, once the
    // running handler is done.
    void followDataset();
    void readIfStaleInSight();
    void runRowHandlerLater(bool evenIfHandled = false);
    void fitColumnsOnce();
    Value currentRowId() const;
    void editStateChange();
    int createdRow() const;

    Declaration decl_;
    Dataset* dataset_;
    Dataset* parentDataset_;
    std::vector<RecordPage*> children_;
    std::function<void()> homeHandler_;
    std::unique_ptr<FieldBinder> binder_;
    QTableView* grid_ = nullptr;
    DatasetModel* model_ = nullptr;
    QTabWidget* subTabs_ = nullptr;
    QPushButton* btnNew_ = nullptr;
    QPushButton* btnSave_ = nullptr;
    QPushButton* btnDelete_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    QPushButton* btnRefresh_ = nullptr;
    mutable QHash<QString, QPointer<QWidget>> controls_; // control()
    std::vector<QWidget*> keyControls_;
    std::vector<QWidget*> requiredControls_;  // one for each of decl_.required
    std::vector<QRadioButton*> filterRadios_; // all, active, inactive
    std::vector<QWidget*> formAreas_;         // addFormArea
    bool creating_ = false;
    bool touched_ = false; // the user changed the record being created
    bool syncingGrid_ = false;
    bool columnsFitted_ = false;
    bool followPending_ = false; // the dataset changed while the page was out of sight
    int datasetListener_ = 0;
    // The page's own operations (New, Save, Delete, Cancel, Refresh and the
    // row selection) that are running: they leave the page as they say.
    int ownOperations_ = 0;
    bool rowHandlerPending_ = false;
    bool rowHandlerForced_ = false;
    Value handledRowId_; // ID of the row the row handler last ran for
};
