#include "ui/widgets/wraplabel.h"

#include <QFont>
#include <QLabel>

#include <gtest/gtest.h>

// The kept heights must be those a plain wrapping label gives, for every
// width, after every change of text and font: a stale one would clip a
// message or leave a gap under it.
TEST(WrapLabel, AnswersAsAPlainWrappingLabelThroughChanges) {
    const QString shortText = QStringLiteral("Due item");
    const QString longText =
        QStringLiteral("Sites - select a site to filter vehicles, partners, people, partlists, "
                       "part stocks and purchase orders.");
    WrapLabel kept(shortText);
    QLabel plain(shortText);
    plain.setWordWrap(true);
    ASSERT_TRUE(kept.hasHeightForWidth());

    QFont big = plain.font();
    big.setPointSize(big.pointSize() * 2);
    const struct {
        const char* step;
        QString text;
        bool bigFont;
    } steps[] = {
        {"first text", shortText, false},
        {"longer text", longText, false},
        {"same text again", longText, false},
        {"bigger font", longText, true},
        {"short text in the big font", shortText, true},
        {"empty", QString(), true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        for (QLabel* l : {static_cast<QLabel*>(&kept), &plain}) {
            l->setText(s.text);
            l->setFont(s.bigFont ? big : QFont());
        }
        // More widths than are kept, asked twice, so old answers are
        // replaced and kept ones are used.
        for (int round = 0; round < 2; ++round) {
            for (int width : {60, 120, 200, 320, 480, 60})
                EXPECT_EQ(kept.heightForWidth(width), plain.heightForWidth(width)) << width;
        }
    }
}
