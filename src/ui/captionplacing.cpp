#include "ui/captionplacing.h"

#include "base/texttable.h"
#include "base/translation.h"
#include "ui/datasetmodel.h"
#include "ui/widgets/gridview.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>

#include <functional>

namespace {

// Where a list entry keeps its English text and the text last placed.
constexpr int kEnglishRole = Qt::UserRole + 0x100;
constexpr int kPlacedRole = Qt::UserRole + 0x101;

// The design captions the language switch translates. The first time a
// control's caption is translated its English text is kept on the control;
// a text the program has put there since the last translation counts as its
// new English text.
struct CaptionSlot {
    QObject& holder;
    const char* english; // property names on the holder
    const char* placed;
    QString name;
    QString current;
    std::function<void(const QString&)> set;
};

void translateCaption(const CaptionSlot& slot, const DesignCaptions& captions) {
    if (slot.current.isEmpty())
        return;
    const QVariant placed = slot.holder.property(slot.placed);
    const bool ours = placed.isValid() && placed.toString() == slot.current;
    const QString english = ours ? slot.holder.property(slot.english).toString() : slot.current;
    const QString translated = captions.translate(slot.name, english);
    if (translated.isEmpty() && !ours)
        return; // English already, and never translated
    const QString text = translated.isEmpty() ? english : translated;
    if (text != slot.current)
        slot.set(text);
    slot.holder.setProperty(slot.english, english);
    slot.holder.setProperty(slot.placed, text);
}

} // namespace

void placeDesignCaptions(QWidget& root, const QWidget& ribbon, const DesignCaptions& captions) {
    for (QWidget* w : root.findChildren<QWidget*>()) {
        if (w == &ribbon || ribbon.isAncestorOf(w))
            continue;
        const QString name = w->objectName();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            translateCaption({*label, "englishCaption", "placedCaption", name, label->text(),
                              [label](const QString& t) { label->setText(t); }},
                             captions);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            translateCaption({*button, "englishCaption", "placedCaption", name, button->text(),
                              [button](const QString& t) { button->setText(t); }},
                             captions);
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            translateCaption({*box, "englishCaption", "placedCaption", name, box->title(),
                              [box](const QString& t) { box->setTitle(t); }},
                             captions);
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            // The entries of a list of fixed choices; an entry whose text
            // has no translation (a code, a figure) stays as it is.
            for (int i = 0; i < list->count(); ++i) {
                QListWidgetItem* item = list->item(i);
                const QVariant english = item->data(kEnglishRole);
                const QVariant placed = item->data(kPlacedRole);
                const bool ours = placed.isValid() && placed.toString() == item->text();
                const QString source = ours ? english.toString() : item->text();
                const QString translated = captions.translate(QString(), source);
                if (translated.isEmpty() && !ours)
                    continue;
                const QString text = translated.isEmpty() ? source : translated;
                item->setData(kEnglishRole, source);
                item->setData(kPlacedRole, text);
                item->setText(text);
            }
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            // The column titles a page gave its grid: translated by their
            // English text like any design caption (the text table's titles
            // are placed over them afterwards by placeGridTitles).
            QAbstractItemModel* model = view->model();
            if (!model || qobject_cast<QHeaderView*>(view))
                continue;
            // A grid over records keeps a column's title with its field.
            auto* records = qobject_cast<DatasetModel*>(model);
            for (int c = 0; c < model->columnCount(); ++c) {
                const QString field = records ? records->fieldAt(c) : QString();
                const QByteArray column = records ? field.toLatin1() : QByteArray::number(c);
                const QByteArray english = "englishTitle_" + column;
                const QByteArray placed = "placedTitle_" + column;
                const auto set = [model, records, c, field](const QString& t) {
                    if (records)
                        records->setColumnTitle(field, t);
                    else
                        model->setHeaderData(c, Qt::Horizontal, t);
                };
                translateCaption({*model, english.constData(), placed.constData(), QString(),
                                  model->headerData(c, Qt::Horizontal).toString(), set},
                                 captions);
            }
        } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                QWidget* sheet = tabs->widget(i);
                translateCaption({*sheet, "englishTab", "placedTab", sheet->objectName(),
                                  tabs->tabText(i),
                                  [tabs, i](const QString& t) { tabs->setTabText(i, t); }},
                                 captions);
            }
        }
    }
}

void placeGridTitles(QWidget& root, const TextTable& texts) {
    for (QAbstractItemView* view : root.findChildren<QAbstractItemView*>()) {
        auto* model = qobject_cast<DatasetModel*>(view->model());
        // Every grid's columns without a title of their own take their
        // field's title, so no grid shows a bare column name; the titles a
        // grid pairs with its fields are read in the new language.
        if (model)
            model->setFieldTitles(texts);
    }
    // A column fitted to a shorter title (English, before a switch) widens
    // to show its new one whole; no column gets narrower.
    for (QTableView* view : root.findChildren<QTableView*>()) {
        if (!view->model())
            continue;
        QHeaderView* header = view->horizontalHeader();
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            const QStyle* style = header->style();
            const int title = header->fontMetrics().horizontalAdvance(
                                  view->model()->headerData(c, Qt::Horizontal).toString()) +
                              4 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) +
                              style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
            if (header->sectionSize(c) < title)
                header->resizeSection(c, title);
        }
        // A list widens its other columns to the titles and the rows in
        // view too, as far as it has the room, as it is next drawn.
        if (auto* list = qobject_cast<GridView*>(view))
            list->textsChanged();
    }
}
