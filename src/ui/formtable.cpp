/*
 * Turns a form described as data into live widgets, and offers the chained calls that write such a
 * description. Builder appends tabs, groups and fields to flat vectors that refer to each other by
 * index, steered by a cursor of current tab, column, group and page control. build() hands the
 * finished form to a Maker, which sorts the fields by tab, then makes each page with its columns,
 * blocks and rows, and recurses where a field is itself a page control. The quick-add buttons come
 * last because they need combo boxes that already stand in a layout. bindings() and keyControls()
 * read the same field list without building anything.
 */
#include "ui/formtable.h"

#include "core/exceptions.h"
#include "ui/widgets/dateedit.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/lookupcombo.h"
#include "ui/widgets/named.h"
#include "ui/widgets/pagelayout.h"
#include "ui/widgets/picturefield.h"
#include "ui/widgets/quickaddbutton.h"
#include "ui/widgets/radiogroup.h"
#include "ui/widgets/tabpages.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <map>
#include <utility>

namespace form {

namespace {

const QColor kKeyCaption(128, 0, 0); // maroon

// Returns the widget with its own type, so the call can wrap a `new` expression. A null name
// leaves the object name unset.
template <typename W> W* nameIt(W* w, const char* name) {
    if (name)
        w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The caption a row shows beside its controls: none for the kinds that
// carry their own or need none, nor for a list or grid without one.
bool labelled(const Field& f) {
    // Only the first field of a row is asked. The caption is dereferenced here and in
    // captionLabel, so it must be an empty string rather than null.
    switch (f.kind) {
    case Kind::Text:
    case Kind::Memo:
    case Kind::Lookup:
    case Kind::Date:
        return true;
    case Kind::List:
    case Kind::Grid:
        return *f.caption != '\0';
    default:
        return false;
    }
}

// One row of a column: its first control and those beside it.
struct Row {
    // Never empty: fill() opens a row with one field and only appends to it, so front() is valid
    // in addRow and addGridRow.
    std::vector<const Field*> fields;
};

// Rows of a column that follow each other in the same group (or none).
struct Block {
    // The same index as Field::group; -1 lays the rows out without a frame.
    int group = -1;
    std::vector<Row> rows;
};

// Lives only for the duration of build(). It keeps references to the form, formats and texts, and
// pointers into form.fields, so the field vector must not change while it works.
class Maker {
public:
    Maker(const Form& form, const FormatSettings& formats, const TextTable& texts)
        : form_(form), formats_(formats), texts_(texts) {
        perTab_.resize(form.tabs.size());
        for (const Field& f : form.fields) {
            // Checked once here, so the later indexing by tab needs no test. With two tabs, 0 and
            // 1 pass, while -1 and 2 throw.
            if (f.tab < 0 || std::size_t(f.tab) >= perTab_.size())
                throw EInvalidOperation(QStringLiteral("%1: no tab %2")
                                            .arg(QString::fromLatin1(f.name ? f.name : ""))
                                            .arg(f.tab));
            // Pushing in form order keeps the fields of a tab in the order they were written,
            // which fill() relies on for rows, groups and `beside`.
            perTab_[std::size_t(f.tab)].push_back(&f);
        }
    }

    QWidget* page(std::size_t t, QWidget* parent) {
        const Tab& tab = form_.tabs[t];
        QWidget* page = tab.framed ? new QGroupBox(QString::fromUtf8(tab.caption), parent)
                                   : new QWidget(parent);
        nameIt(page, tab.name);
        if (!perTab_[t].empty())
            fill(page, t);
        // Runs after fill(), so the callback finds the page's controls already built. For an empty
        // tab it gets a bare page it can lay its own content into.
        if (tab.made)
            tab.made(page);
        return page;
    }

    // The tabs whose host is the field at `host` (-1: the form's).
    void addTabs(QTabWidget* tabs, int host) {
        // Recursion happens through page(), fill() and control(), which calls back here for a
        // Pages field. It ends because Builder gives a sub tab a host field that was added before
        // the tab itself.
        for (std::size_t t = 0; t < form_.tabs.size(); ++t) {
            if (form_.tabs[t].host == host)
                tabs->addTab(page(t, tabs), QString::fromUtf8(form_.tabs[t].caption));
        }
    }

private:
    // Makes the widget for one field in two stages: the switch creates it with what is special to
    // its kind, then the steps below apply what any kind can have. The result is a child of
    // `parent` but not yet in a layout; the caller places it.
    QWidget* control(const Field& f, QWidget* parent) {
        const QString caption = QString::fromUtf8(f.caption);
        QWidget* w = nullptr;
        switch (f.kind) {
        case Kind::Text: {
            auto* edit = new QLineEdit(parent);
            edit->setReadOnly(f.readOnly);
            w = edit;
            break;
        }
        case Kind::Memo: {
            auto* memo = new QPlainTextEdit(parent);
            // Zero lines leaves the memo at the height Qt gives it.
            if (f.lines > 0)
                pagelayout::setMemoLines(memo, f.lines);
            memo->setReadOnly(f.readOnly);
            w = memo;
            break;
        }
        case Kind::Check:
            w = new QCheckBox(caption, parent);
            break;
        case Kind::Lookup: {
            auto* combo = new LookupCombo(parent);
            if (f.offer)
                combo->setOffer(*f.offer);
            w = combo;
            break;
        }
        case Kind::Date: {
            auto* date = new DateEdit(parent);
            date->setFormats(&formats_, &texts_);
            w = date;
            break;
        }
        case Kind::Picture:
            w = new PictureField(parent);
            w->setMinimumSize(120, 140);
            break;
        case Kind::Link:
            w = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(caption), parent);
            break;
        case Kind::Radios: {
            auto* group = new RadioGroup(parent);
            group->setTitle(caption);
            QStringList captions, values;
            for (const char* item : f.items) {
                captions << QString::fromUtf8(item);
                // The size is read before the append, so the numbering starts at 1: three items
                // get the values "1", "2" and "3".
                values << QString::number(values.size() + 1);
            }
            group->setItems(captions, values);
            w = group;
            break;
        }
        case Kind::Radio:
            w = new QRadioButton(caption, parent);
            break;
        case Kind::Button:
            w = new QPushButton(caption, parent);
            break;
        case Kind::Label:
            w = new QLabel(caption, parent);
            break;
        case Kind::List:
            w = new QListWidget(parent);
            break;
        case Kind::Grid: {
            auto* grid = new GridView(parent);
            grid->verticalHeader()->hide();
            w = grid;
            break;
        }
        case Kind::Pages: {
            auto* tabs = new TabPages(parent);
            // The position of this field in the form is found by pointer subtraction, which works
            // only because `f` refers into form_.fields and not to a copy. The sixth field gives
            // 5, and the tabs whose host is 5 go into this control.
            addTabs(tabs, int(&f - form_.fields.data()));
            w = tabs;
            break;
        }
        }
        if (f.hint)
            w->setToolTip(QString::fromUtf8(f.hint));
        // Comes after the switch, so it replaces the picture's 120 by 140. QSize::isEmpty() is
        // true when either side is zero or less, so a minimum counts only with both sides given.
        if (!f.minimum.isEmpty())
            w->setMinimumSize(f.minimum);
        // Only the vertical policy changes; the width keeps behaving as the kind has it. fill()
        // reads the same flag to decide whether the column is pushed to the top.
        if (f.grow) {
            QSizePolicy policy = w->sizePolicy();
            policy.setVerticalPolicy(QSizePolicy::Expanding);
            w->setSizePolicy(policy);
        }
        // An explicit hide() lasts when the parent is shown later, so the control stays out of
        // sight but can still be found and bound by name.
        if (f.hidden)
            w->hide();
        if (f.converts)
            w->setProperty(kConvertsInto, QString::fromLatin1(f.converts));
        nameIt(w, f.name);
        // Last, so the callback sees the control with its name, size and properties set. It is not
        // in a layout yet at this point.
        if (f.made)
            f.made(w);
        return w;
    }

    // The caption shown beside `f`'s control, maroon for a key control; none
    // for an empty one.
    static QLabel* captionLabel(const Field& f, QWidget* buddy, QWidget* parent) {
        // A null result is expected by both callers: the form layout then leaves its label column
        // blank, and the grid skips the cell.
        if (*f.caption == '\0')
            return nullptr;
        auto* label = new QLabel(QString::fromUtf8(f.caption), parent);
        label->setBuddy(buddy);
        if (f.key) {
            // Changes one colour in a copy of the label's own palette, so its other colours stay
            // as they were.
            QPalette p = label->palette();
            p.setColor(QPalette::WindowText, kKeyCaption);
            label->setPalette(p);
        }
        return label;
    }

    // Adds a row to a plain form layout. Only the first field can get a caption label; a text,
    // memo, lookup or date placed beside it appears without its own caption.
    void addRow(QFormLayout* form, const Row& row, QWidget* parent) {
        const Field& first = *row.fields.front();
        // The local variable hides the method of the same name, hence the `this->` here and in the
        // loop below.
        QWidget* control = this->control(first, parent);
        QLayout* line = nullptr;
        if (row.fields.size() > 1) {
            auto* h = new QHBoxLayout;
            h->addWidget(control);
            for (std::size_t i = 1; i < row.fields.size(); ++i) {
                QWidget* beside = this->control(*row.fields[i], parent);
                // A label that opens the row names the control after it.
                if (i == 1 && first.kind == Kind::Label)
                    static_cast<QLabel*>(control)->setBuddy(beside);
                h->addWidget(beside);
            }
            // The stretch takes the spare width, so the controls stay packed to the left.
            h->addStretch();
            line = h;
        }
        // The label is null for a captionless text kind. The control still lands in the field
        // column, in line with the others, whereas the one-argument addRow below spans both
        // columns.
        if (labelled(first)) {
            QLabel* label = captionLabel(first, control, parent);
            if (line)
                form->addRow(label, line);
            else
                form->addRow(label, control);
        } else if (line) {
            form->addRow(line);
        } else {
            form->addRow(control);
        }
    }

    // An aligned row: its caption (or its first control without one), its
    // control, and what stands beside it in the third column. A control
    // without caption alone on its row spans the first two.
    void addGridRow(QGridLayout* grid, const Row& row, QWidget* parent) {
        // Appends below the rows already there. An empty QGridLayout already reports one row, so
        // the first row lands at index 1.
        const int r = grid->rowCount();
        const Field& first = *row.fields.front();
        const std::size_t n = row.fields.size();
        std::size_t i = 0;
        // `i` counts the fields used up. A row of label, text and button takes the label as left
        // and the text as middle, leaving i = 2 and the button for column 2. A row of text and
        // button takes the text as middle, leaving i = 1, and its caption becomes left.
        QWidget* left = labelled(first) ? nullptr : control(*row.fields[i++], parent);
        QWidget* middle = i < n ? control(*row.fields[i++], parent) : nullptr;
        // The caption label is made after the control because it needs it as buddy. `middle`
        // cannot be null here: a labelled first field has not been used up yet.
        if (!left)
            left = captionLabel(first, middle, parent);
        else if (first.kind == Kind::Label && middle)
            static_cast<QLabel*>(left)->setBuddy(middle); // the row's caption names it
        if (!middle) {
            grid->addWidget(left, r, 0, 1, 2);
            return;
        }
        if (left)
            grid->addWidget(left, r, 0);
        grid->addWidget(middle, r, 1);
        // One remaining control goes straight into the third column; several share a nested row
        // there, so the grid never gets more than three columns.
        if (i + 1 == n) {
            grid->addWidget(control(*row.fields[i], parent), r, 2);
        } else if (i < n) {
            auto* h = new QHBoxLayout;
            for (; i < n; ++i)
                h->addWidget(control(*row.fields[i], parent));
            grid->addLayout(h, r, 2);
        }
    }

    // The layout is returned without an owner, and the caller must add it to another layout or set
    // it on a widget. `parent` has to be the widget that layout ends up on, since the controls are
    // created as its children.
    QLayout* rows(const Block& block, QWidget* parent, bool aligned) {
        if (aligned) {
            auto* grid = new QGridLayout;
            for (const Row& row : block.rows)
                addGridRow(grid, row, parent);
            return grid;
        }
        auto* form = new QFormLayout;
        for (const Row& row : block.rows)
            addRow(form, row, parent);
        return form;
    }

    void fill(QWidget* page, std::size_t t) {
        // The ordered map yields the columns from left to right, and a column number without
        // fields takes no room. kAcross is a key like the others until it is taken out below.
        std::map<int, std::vector<Block>> columns;
        bool grows = false;
        for (const Field* f : perTab_[t]) {
            grows = grows || f->grow;
            std::vector<Block>& blocks = columns[f->column];
            // The control joins the last row of its own column, whatever group is current. As the
            // first control of a column it has no row to join and opens one like any other.
            if (f->beside && !blocks.empty() && !blocks.back().rows.empty()) {
                blocks.back().rows.back().fields.push_back(f);
                continue;
            }
            // A change of group closes the block. Groups 0, 0, -1, 0 give three blocks, so a group
            // that is taken up again gets a second frame.
            if (blocks.empty() || blocks.back().group != f->group)
                blocks.push_back({f->group, {}});
            blocks.back().rows.push_back({{f}});
        }
        const std::vector<int>& stretch = form_.tabs[t].stretch;
        const bool aligned = form_.tabs[t].aligned;
        QHBoxLayout* across = nullptr;
        // Without rows across, the horizontal layout is the page's own. With them it becomes the
        // upper part of a vertical one, where its stretch of 1 gives the columns the spare height.
        const auto under = columns.find(kAcross);
        if (under == columns.end()) {
            across = new QHBoxLayout(page);
        } else {
            auto* down = new QVBoxLayout(page);
            across = new QHBoxLayout;
            down->addLayout(across, 1);
            for (const Block& b : under->second)
                down->addLayout(rows(b, page, aligned));
            // Taken out so the loop below treats only real columns.
            columns.erase(under);
        }
        for (const auto& [column, blocks] : columns) {
            // Shares missing from the list count as 1: with stretch {2} and two columns, the first
            // gets twice the share of the second.
            const int share = std::size_t(column) < stretch.size() ? stretch[column] : 1;
            bool columnGrows = false;
            for (const Block& b : blocks)
                for (const Row& r : b.rows)
                    for (const Field* f : r.fields)
                        columnGrows = columnGrows || f->grow;
            // A column that is one unframed block needs no stack around it. Aligning it to the top
            // keeps its rows together instead of spread over the height, unless one of them wants
            // that height.
            if (blocks.size() == 1 && blocks.front().group < 0) {
                QLayout* form = rows(blocks.front(), page, aligned);
                across->addLayout(form, share);
                if (!columnGrows)
                    across->setAlignment(form, Qt::AlignTop);
                continue;
            }
            auto* stack = new QVBoxLayout;
            for (const Block& b : blocks) {
                if (b.group < 0) {
                    stack->addLayout(rows(b, page, aligned));
                    continue;
                }
                const Group& g = form_.groups[std::size_t(b.group)];
                // The rows of a group are created as children of the box, not the page, because
                // their layout is set on the box.
                auto* box = nameIt(new QGroupBox(QString::fromUtf8(g.caption), page), g.name);
                auto* inner = rows(b, box, aligned);
                box->setLayout(inner);
                stack->addWidget(box);
            }
            // Does for a stack of blocks what the top alignment does for a single one.
            if (!columnGrows)
                stack->addStretch();
            across->addLayout(stack, share);
        }
    }

    const Form& form_;
    const FormatSettings& formats_;
    const TextTable& texts_;
    std::vector<std::vector<const Field*>> perTab_;
};

} // namespace

// The result is a child of `parent`, but placing it in a layout is left to the caller. Throws when
// the form has no tab, or when a field names a tab that does not exist.
QWidget* build(const Form& form, QWidget* parent, const FormatSettings& formats,
               const TextTable& texts) {
    if (form.tabs.empty())
        throw EInvalidOperation(QStringLiteral("A form needs at least one tab"));
    Maker maker(form, formats, texts);
    QWidget* root = nullptr;
    // Without a page control only the first tab is built here; other tabs appear only when a Pages
    // field hosts them.
    if (!form.tabWidget) {
        root = maker.page(0, parent);
    } else {
        auto* tabs = named(new TabPages(parent), form.tabWidget);
        maker.addTabs(tabs, -1);
        root = tabs;
    }
    // The "+" buttons go beside their combo boxes once those stand in
    // their layouts.
    for (const Field& f : form.fields)
        if (f.plus)
            placeQuickAddButton(root->findChild<LookupCombo*>(QLatin1String(f.name)), *f.plus);
    return root;
}

Builder& Builder::tab(const char* name, const char* caption) {
    form_.tabs.push_back(Tab{});
    form_.tabs.back().name = name;
    form_.tabs.back().caption = caption;
    // Moves the cursor to the new tab. Clearing pages_ makes the next subTab() open a new page
    // control instead of adding to one on the previous tab.
    top_ = tab_ = int(form_.tabs.size()) - 1;
    column_ = 0;
    group_ = pages_ = -1;
    tabLast_ = true;
    return *this;
}

Builder& Builder::panel(const char* name, const char* caption) {
    tab(name, caption);
    // tab() has to run first, as back() must be the new panel.
    form_.tabs.back().framed = true;
    return *this;
}

Builder& Builder::subTab(const char* name, const char* caption, const char* pages) {
    // A form may start without tab(). The default tab made here has index 0, which is where top_
    // and tab_ already point.
    if (form_.tabs.empty())
        form_.tabs.push_back(Tab{});
    // Without a name, sub tabs keep going into the page control opened last on this tab. A name,
    // or no control yet, opens a new one.
    if (pages_ < 0 || pages) {
        // The cursor is still inside a sub tab, so it returns to the outer tab first; otherwise
        // the new page control would be nested in that sub tab. pages_ is valid here because only
        // subTab() makes the two differ.
        if (tab_ != top_) {
            // A second page control goes into the column the first was in.
            column_ = form_.fields[std::size_t(pages_)].column;
            tab_ = top_;
        }
        // Keeps the page control out of a frame begun before it.
        group_ = -1;
        add(Kind::Pages, pages, "", nullptr);
        // Must be taken right after add(), while the page control is the last field. Sub tabs
        // store this index as host, and addTabs() compares against it.
        pages_ = int(form_.fields.size()) - 1;
    }
    form_.tabs.push_back(Tab{});
    form_.tabs.back().name = name;
    form_.tabs.back().caption = caption;
    form_.tabs.back().host = pages_;
    tab_ = int(form_.tabs.size()) - 1;
    column_ = 0;
    group_ = -1;
    tabLast_ = true;
    return *this;
}

Builder& Builder::column() {
    ++column_;
    group_ = -1;
    return *this;
}

Builder& Builder::across() {
    column_ = kAcross;
    group_ = -1;
    return *this;
}

Builder& Builder::stretch(int share) {
    if (form_.tabs.empty())
        form_.tabs.push_back(Tab{});
    // Columns not mentioned are filled with 1: stretch(3) on column 2 of a fresh tab gives {1, 1,
    // 3}.
    std::vector<int>& s = form_.tabs[std::size_t(tab_)].stretch;
    if (s.size() <= std::size_t(column_))
        s.resize(std::size_t(column_) + 1, 1);
    s[std::size_t(column_)] = share;
    return *this;
}

Builder& Builder::aligned() {
    if (form_.tabs.empty())
        form_.tabs.push_back(Tab{});
    // The flag belongs to the tab, so it affects the rows before this call as well as those after
    // it.
    form_.tabs[std::size_t(tab_)].aligned = true;
    return *this;
}

Builder& Builder::group(const char* caption, const char* name) {
    // Each call makes a new entry, so two groups with the same caption still get separate frames.
    form_.groups.push_back(Group{name, caption});
    group_ = int(form_.groups.size()) - 1;
    return *this;
}

Builder& Builder::beside() {
    beside_ = true;
    return *this;
}

// Every control goes through here and takes the cursor as it stands, so calls such as column() or
// group() affect only the controls added after them.
Builder& Builder::add(Kind kind, const char* name, const char* caption, const char* field) {
    if (form_.tabs.empty())
        form_.tabs.push_back(Tab{});
    Field& f = form_.fields.emplace_back();
    f.name = name;
    f.caption = caption;
    f.kind = kind;
    f.field = field;
    f.tab = tab_;
    f.column = column_;
    // Reading it also resets it, so beside() holds for a single control.
    f.beside = std::exchange(beside_, false);
    f.group = group_;
    // From here on made() refers to this control and no longer to the page.
    tabLast_ = false;
    return *this;
}

// The reference is good until the next add(), which may move the vector.
Field& Builder::last() {
    if (form_.fields.empty())
        throw EInvalidOperation(QStringLiteral("No control to describe"));
    return form_.fields.back();
}

Builder& Builder::text(const char* name, const char* caption, const char* field) {
    return add(Kind::Text, name, caption, field);
}

Builder& Builder::memo(const char* name, const char* caption, const char* field, int lines) {
    add(Kind::Memo, name, caption, field);
    last().lines = lines;
    return *this;
}

Builder& Builder::check(const char* name, const char* caption, const char* field) {
    return add(Kind::Check, name, caption, field);
}

Builder& Builder::lookup(const char* name, const char* caption, const char* field) {
    return add(Kind::Lookup, name, caption, field);
}

Builder& Builder::date(const char* name, const char* caption, const char* field) {
    return add(Kind::Date, name, caption, field);
}

Builder& Builder::picture(const char* name, const char* field) {
    return add(Kind::Picture, name, "", field);
}

Builder& Builder::link(const char* name, const char* caption) {
    return add(Kind::Link, name, caption, nullptr);
}

Builder& Builder::radios(const char* name, const char* caption, const char* field,
                         std::vector<const char*> items) {
    add(Kind::Radios, name, caption, field);
    last().items = std::move(items);
    return *this;
}

Builder& Builder::radio(const char* name, const char* caption) {
    return add(Kind::Radio, name, caption, nullptr);
}

Builder& Builder::button(const char* name, const char* caption) {
    return add(Kind::Button, name, caption, nullptr);
}

Builder& Builder::label(const char* name, const char* caption) {
    return add(Kind::Label, name, caption, nullptr);
}

Builder& Builder::list(const char* name) {
    add(Kind::List, name, "", nullptr);
    return grow();
}

Builder& Builder::grid(const char* name) {
    add(Kind::Grid, name, "", nullptr);
    return grow();
}

Builder& Builder::exchange(const char* name, const char* target) {
    add(Kind::Button, name, "E", nullptr);
    last().converts = target;
    return *this;
}

Builder& Builder::hint(const char* text) {
    // Does nothing without a control, unlike the calls that go through last() and throw.
    if (!form_.fields.empty())
        form_.fields.back().hint = text;
    return *this;
}

Builder& Builder::offers(const listloaders::Source& source) {
    Field& f = last();
    if (f.kind != Kind::Lookup)
        throw EInvalidOperation(QStringLiteral("Only a lookup offers items"));
    // Replaces the whole offer with an unsorted one, so sorted() has to follow offers().
    f.offer = listloaders::Offer{source, false};
    return *this;
}

Builder& Builder::sorted() {
    Field& f = last();
    if (!f.offer)
        throw EInvalidOperation(QStringLiteral("A lookup sorts what it offers"));
    f.offer->sorted = true;
    return *this;
}

Builder& Builder::plus(const char* button) {
    const Field& f = last();
    if (!f.offer)
        throw EInvalidOperation(QStringLiteral("A \"+\" button adds what its lookup offers"));
    return plus(button, f.offer->source);
}

Builder& Builder::plus(const char* button, const listloaders::Source& adds,
                       const char* sharedHandler) {
    Field& f = last();
    // Refuses a control that is not a lookup, and a source that addable() turns down, while the
    // form is being written and before any widget exists.
    if (f.kind != Kind::Lookup || !addable(adds))
        throw EInvalidOperation(QStringLiteral("%1 cannot add to %2")
                                    .arg(QLatin1String(button), QLatin1String(f.name)));
    // Starts a new record, so plusLeft() has to come after plus(). The names are kept as bare
    // pointers and must outlive the form, as string literals do.
    f.plus = QuickAddButton{
        .button = button, .combo = f.name, .adds = adds, .sharedHandler = sharedHandler};
    return *this;
}

Builder& Builder::plusLeft() {
    Field& f = last();
    if (!f.plus)
        throw EInvalidOperation(QStringLiteral("No \"+\" button to place"));
    f.plus->leftOfCombo = true;
    return *this;
}

Builder& Builder::readOnly() {
    last().readOnly = true;
    return *this;
}

Builder& Builder::key() {
    last().key = true;
    return *this;
}

Builder& Builder::hidden() {
    last().hidden = true;
    return *this;
}

Builder& Builder::minimum(QSize size) {
    last().minimum = size;
    return *this;
}

// A control that grows makes the page controls that hold it grow too.
Builder& Builder::grow() {
    last().grow = true;
    // Climbs from the control's tab to the page control holding it, then to that one's tab, until
    // a tab has no host. For a list on a sub tab hosted by field 4 of an outer tab, field 4 grows
    // too; otherwise its column would be aligned to the top and the list would gain no height.
    for (int host = form_.tabs[std::size_t(last().tab)].host; host >= 0;
         host = form_.tabs[std::size_t(form_.fields[std::size_t(host)].tab)].host)
        form_.fields[std::size_t(host)].grow = true;
    return *this;
}

Builder& Builder::made(Made made) {
    // Right after tab() or subTab() the callback is for the page; once a control has been added it
    // is for that control.
    if (tabLast_)
        form_.tabs[std::size_t(tab_)].made = std::move(made);
    else
        last().made = std::move(made);
    return *this;
}

QStringList keyControls(const Form& form) {
    QStringList names;
    for (const Field& f : form.fields) {
        // A key control without a name is left out, since the list consists of names.
        if (f.key && f.name)
            names << QString::fromLatin1(f.name);
    }
    return names;
}

std::vector<FieldBinder::Binding> bindings(const Form& form) {
    std::vector<FieldBinder::Binding> result;
    for (const Field& f : form.fields) {
        // Needs both names, so buttons, labels, links and page controls, which are added without a
        // field, drop out.
        if (f.field && f.name)
            result.push_back({QString::fromLatin1(f.name), QString::fromLatin1(f.field)});
    }
    return result;
}

} // namespace form
