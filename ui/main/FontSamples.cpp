#include "FontSamples.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>

#include "Accessibility.h"
#include "Fonts.h"
#include "Twips.h"

namespace {
struct FontSample {
    const char* family;
    double points;
    bool bold;
    int top;  // twips, in the window
    int height;
};
// The handheld's fonts are requested by name; where one is missing, a plain
// sans face of similar size stands in (NamedFont).
constexpr FontSample kFontSamples[FontSamples::kCount] = {
    {"PilotStandard", 8.25, false, 1920, 180}, {"PilotBold", 8.25, true, 2115, 180},
    {"PilotLarge", 11.25, false, 2310, 225},   {"PilotBold12", 11.25, true, 2550, 210},
    {"Tahoma", 12, false, 2775, 270},
};
constexpr int kSamplesLeft = 3720;
constexpr int kSamplesWidth = 855;
}  // namespace

FontSamples::FontSamples(QWidget* parent) : QWidget(parent) {
    setObjectName("fraFont");
    MakeAccessibleGroup(this, "Font");
    setAccessibleDescription("The font of the item's contents");
    const int groupTop = kFontSamples[0].top;
    const FontSample& last = kFontSamples[kCount - 1];
    Place(this, kSamplesLeft, groupTop, kSamplesWidth, last.top + last.height - groupTop);
    for (int i = 0; i < kCount; ++i) {
        QLabel* sample = samples[i] = new QLabel("AbCdE", this);
        sample->setObjectName(QString("lblFont%1").arg(i));
        MakeAccessibleChoice(sample);
        sample->setAlignment(Qt::AlignCenter);
        sample->setFont(SampleFont(i));
        sample->setAutoFillBackground(true);
        // The samples are reached with Tab and chosen with Space or Enter, too.
        // A click chooses the font and leaves the focus where the user typed.
        sample->setFocusPolicy(Qt::TabFocus);
        const QString name = QString("Font %1: %2").arg(i + 1).arg(kFontSamples[i].family);
        sample->setToolTip(name);
        sample->setAccessibleName(name);
        sample->installEventFilter(this);
        Place(sample, 0, kFontSamples[i].top - groupTop, kSamplesWidth, kFontSamples[i].height);
    }
}

QFont FontSamples::SampleFont(int index) {
    const FontSample& sample = kFontSamples[index >= 0 && index < kCount ? index : 0];
    return NamedFont(sample.family, sample.points, sample.bold);
}

void FontSamples::Highlight(int index) {
    for (int i = 0; i < kCount; ++i) {
        QPalette palette = samples[i]->palette();
        const bool selected = i == index;
        palette.setColor(QPalette::Window, selected ? Qt::black : QColor(255, 255, 0));
        palette.setColor(QPalette::WindowText, selected ? Qt::white : Qt::black);
        samples[i]->setPalette(palette);
        SetAccessibleChoiceChecked(samples[i], selected);
    }
}

bool FontSamples::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < kCount; ++i) {
        if (watched != samples[i]) continue;
        const auto* key =
            event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
        if (event->type() == QEvent::MouseButtonRelease ||
            (key && (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return ||
                     key->key() == Qt::Key_Enter))) {
            emit chosen(i);
            return true;
        }
        // A sample with the focus is framed, as a button would show it.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            samples[i]->setFrameShape(event->type() == QEvent::FocusIn ? QFrame::Box
                                                                       : QFrame::NoFrame);
        }
    }
    return QWidget::eventFilter(watched, event);
}
