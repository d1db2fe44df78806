// The controls of the trainings and penalties sub-pages.
#include "masterdata/personrecordspage.h"

#include "base/appcontext.h"
#include "ui/widgets/dateedit.h"
#include "ui/widgets/lookupcombo.h"
#include "ui/widgets/named.h"
#include "ui/widgets/pagelayout.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// Lays out the button bar, the fields in two columns and the grid for trainings. The control names
// are the same as in trainingForm(), so a rename must be made in both places. A widget takes one
// top-level layout, so this and buildPenaltyWidgets() cannot both run on the same page.
void PersonRecordsPage::buildTrainingWidgets() {
    auto* page = new QVBoxLayout(this);
    page->addWidget(buildButtonBar());

    auto* form = new QWidget(this);
    auto* fields = new QHBoxLayout(form);
    // The inner layout would add its own margins to those of the page; with none, the fields line
    // up with the button bar and the grid.
    fields->setContentsMargins(0, 0, 0, 0);
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    left->addRow(QStringLiteral("Name"), named<QLineEdit>(this, "dbtrainingname"));
    left->addRow(QStringLiteral("Training ID"), named<QLineEdit>(this, "dbtrainingid"));
    left->addRow(QStringLiteral("Trainee"), named<QLineEdit>(this, "dbtrainingtranee"));
    for (const auto& [name, caption] :
         {std::pair{"dbtrainingdate", "Date"}, {"dbtrainingexpdate", "Expiration"}}) {
        auto* date = named<DateEdit>(this, name);
        date->setFormats(&app_.formats);
        left->addRow(QString::fromLatin1(caption), date);
    }
    // The combos are created without choices here.
    for (const auto& [name, caption] : {std::pair{"dbtrainingtype", "Training Type"},
                                        {"dbtrainingstatus", "Status"},
                                        {"dbtrainingresult", "Result"},
                                        {"dbtrainingvehgroup", "Vehicle Group"}})
        right->addRow(QString::fromLatin1(caption), named<LookupCombo>(this, name));
    auto* note = named<QPlainTextEdit>(this, "dbtrainingnote");
    pagelayout::setMemoLines(note, 3);
    right->addRow(QStringLiteral("Note"), note);
    auto* closed = named<QCheckBox>(this, "dbtrainingclosed");
    closed->setText(QStringLiteral("Closed"));
    // The box carries its own text, so the row gets no label and the box still lines up with the
    // fields above it.
    right->addRow(QString(), closed);
    // The controls were created as children of the page. Joining the layout of form makes them
    // children of form, and a recursive findChild() on the page still reaches them.
    fields->addLayout(left);
    fields->addLayout(right);
    pagelayout::addForm(page, form);

    // The name DBGrid49 matches the grid named in trainingsDeclaration().
    grid_ = named<QTableView>(this, "DBGrid49");
    grid_->verticalHeader()->hide();
    pagelayout::addGrid(page, grid_);
}

// Builds the same three parts for penalties, with the control names that penaltyForm() uses. Both
// functions store their grid in grid_, so code using that member need not know the kind.
void PersonRecordsPage::buildPenaltyWidgets() {
    auto* page = new QVBoxLayout(this);
    page->addWidget(buildButtonBar());

    auto* form = new QWidget(this);
    auto* fields = new QHBoxLayout(form);
    fields->setContentsMargins(0, 0, 0, 0);
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    left->addRow(QStringLiteral("Name"), named<QLineEdit>(this, "dbpenaltyname"));
    left->addRow(QStringLiteral("Vehicle"), named<LookupCombo>(this, "dbpenaltyvehicle"));
    left->addRow(QStringLiteral("Type"), named<LookupCombo>(this, "dbpenaltytype"));
    // The dates are added after the name and the two combos, so the left column runs from Name,
    // Vehicle and Type to Date and Expiration.
    for (const auto& [name, caption] :
         {std::pair{"dbpenaltydate", "Date"}, {"dbpenaltyexpiration", "Expiration"}}) {
        auto* date = named<DateEdit>(this, name);
        date->setFormats(&app_.formats);
        left->addRow(QString::fromLatin1(caption), date);
    }
    left->addRow(QStringLiteral("Document ID."), named<QLineEdit>(this, "dbpenaltydocid"));
    left->addRow(QStringLiteral("Location"), named<QLineEdit>(this, "dbpenaltylocation"));
    auto* repeated = named<QCheckBox>(this, "dbpenaltyrepeated");
    repeated->setText(QStringLiteral("Repeated"));
    left->addRow(QString(), repeated);
    // The fine is a plain text field, so nothing in this layout limits it to numbers.
    right->addRow(QStringLiteral("Fine"), named<QLineEdit>(this, "dbpenaltyfine"));
    right->addRow(QStringLiteral("Penalty Description"),
                  named<QLineEdit>(this, "dbpenaltypenalty"));
    // Both memos get the same three-line setting, so neither crowds out the other in the right
    // column.
    for (const auto& [name, caption] :
         {std::pair{"dbpenaltyaction", "Action"}, {"dbpenaltynote", "Note"}}) {
        auto* memo = named<QPlainTextEdit>(this, name);
        pagelayout::setMemoLines(memo, 3);
        right->addRow(QString::fromLatin1(caption), memo);
    }
    auto* closed = named<QCheckBox>(this, "dbpenaltyclosed");
    closed->setText(QStringLiteral("Closed"));
    right->addRow(QString(), closed);
    // As with the trainings, this step moves the controls from the page to form as their parent.
    fields->addLayout(left);
    fields->addLayout(right);
    pagelayout::addForm(page, form);

    // The name DBGrid50 matches the grid named in penaltiesDeclaration().
    grid_ = named<QTableView>(this, "DBGrid50");
    grid_->verticalHeader()->hide();
    pagelayout::addGrid(page, grid_);
}
