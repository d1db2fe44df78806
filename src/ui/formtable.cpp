#include "ui/formtable.h"

#include "core/exceptions.h"
#include "ui/widgets/dateedit.h"
#include "ui/widgets/lookupcombo.h"
#include "ui/widgets/named.h"
#include "ui/widgets/pagelayout.h"
#include "ui/widgets/picturefield.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <map>
#include <utility>

namespace form {

namespace {

QWidget* makeControl(const Field& f, QWidget* parent, const FormatSettings& formats) {
    const QString caption = QString::fromUtf8(f.caption);
    QWidget* w = nullptr;
    switch (f.kind) {
    case Kind::Text:
        w = new QLineEdit(parent);
        break;
    case Kind::Memo: {
        auto* memo = new QPlainTextEdit(parent);
        pagelayout::setMemoLines(memo, f.lines);
        w = memo;
        break;
    }
    case Kind::Check:
        w = new QCheckBox(caption, parent);
        break;
    case Kind::Lookup:
        w = new LookupCombo(parent);
        break;
    case Kind::Date: {
        auto* date = new DateEdit(parent);
        date->setFormats(&formats);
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
    }
    if (f.hint)
        w->setToolTip(QString::fromUtf8(f.hint));
    return named(w, f.name);
}

// The caption a row shows beside its controls: none for a check box, a
// link or a picture, which carry their own or need none.
bool labelled(const Field& f) {
    return f.kind != Kind::Check && f.kind != Kind::Link && f.kind != Kind::Picture;
}

// One row of a column: its first control and those beside it.
struct Row {
    std::vector<const Field*> fields;
};

void fillTab(QWidget* page, const std::vector<const Field*>& fields,
             const FormatSettings& formats) {
    std::map<int, std::vector<Row>> columns;
    for (const Field* f : fields) {
        std::vector<Row>& rows = columns[f->column];
        if (f->beside && !rows.empty())
            rows.back().fields.push_back(f);
        else
            rows.push_back({{f}});
    }
    auto* across = new QHBoxLayout(page);
    for (const auto& [column, rows] : columns) {
        auto* form = new QFormLayout;
        for (const Row& row : rows) {
            const Field& first = *row.fields.front();
            QWidget* control = makeControl(first, page, formats);
            QLayout* line = nullptr;
            if (row.fields.size() > 1) {
                auto* h = new QHBoxLayout;
                h->addWidget(control);
                for (std::size_t i = 1; i < row.fields.size(); ++i)
                    h->addWidget(makeControl(*row.fields[i], page, formats));
                h->addStretch();
                line = h;
            }
            if (labelled(first)) {
                const QString caption = QString::fromUtf8(first.caption);
                if (line)
                    form->addRow(caption, line);
                else
                    form->addRow(caption, control);
            } else if (line) {
                form->addRow(line);
            } else {
                form->addRow(control);
            }
        }
        across->addLayout(form, 1);
        across->setAlignment(form, Qt::AlignTop);
    }
}

} // namespace

QWidget* build(const Form& form, QWidget* parent, const FormatSettings& formats) {
    if (form.tabs.empty())
        throw EInvalidOperation(QStringLiteral("A form needs at least one tab"));
    std::vector<std::vector<const Field*>> perTab(form.tabs.size());
    for (const Field& f : form.fields) {
        if (f.tab < 0 || std::size_t(f.tab) >= perTab.size())
            throw EInvalidOperation(
                QStringLiteral("%1: no tab %2").arg(QString::fromLatin1(f.name)).arg(f.tab));
        perTab[std::size_t(f.tab)].push_back(&f);
    }
    const auto makePage = [&](std::size_t t, QWidget* pageParent) {
        auto* page = new QWidget(pageParent);
        if (form.tabs[t].name)
            page->setObjectName(QString::fromLatin1(form.tabs[t].name));
        fillTab(page, perTab[t], formats);
        return page;
    };
    if (!form.tabWidget)
        return makePage(0, parent);
    auto* tabs = named(new QTabWidget(parent), form.tabWidget);
    for (std::size_t t = 0; t < form.tabs.size(); ++t)
        tabs->addTab(makePage(t, tabs), QString::fromUtf8(form.tabs[t].caption));
    return tabs;
}

Builder& Builder::tab(const char* name, const char* caption) {
    form_.tabs.push_back({name, caption});
    tab_ = int(form_.tabs.size()) - 1;
    column_ = 0;
    return *this;
}

Builder& Builder::column() {
    ++column_;
    return *this;
}

Builder& Builder::beside() {
    beside_ = true;
    return *this;
}

Builder& Builder::add(Kind kind, const char* name, const char* caption, const char* field) {
    if (form_.tabs.empty())
        form_.tabs.push_back({nullptr, ""});
    form_.fields.push_back({.name = name,
                            .caption = caption,
                            .kind = kind,
                            .field = field,
                            .tab = tab_,
                            .column = column_,
                            .beside = std::exchange(beside_, false)});
    return *this;
}

Builder& Builder::text(const char* name, const char* caption, const char* field) {
    return add(Kind::Text, name, caption, field);
}

Builder& Builder::memo(const char* name, const char* caption, const char* field, int lines) {
    add(Kind::Memo, name, caption, field);
    form_.fields.back().lines = lines;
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

Builder& Builder::hint(const char* text) {
    if (!form_.fields.empty())
        form_.fields.back().hint = text;
    return *this;
}

std::vector<FieldBinder::Binding> bindings(const Form& form) {
    std::vector<FieldBinder::Binding> result;
    for (const Field& f : form.fields) {
        if (f.field)
            result.push_back({QString::fromLatin1(f.name), QString::fromLatin1(f.field)});
    }
    return result;
}

} // namespace form
