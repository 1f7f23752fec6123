#pragma once

#include <QFont>
#include <QWidget>
#include <array>

class QLabel;

// The five font samples beside the item list, in the handheld's fonts: the one
// chosen is the font of the item's contents. A click, Space or Enter chooses a
// sample; the window decides what choosing means. The samples are one group of
// choices for assistive tools, the chosen one checked.
class FontSamples : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kCount = 5;
    // Makes the group and places it at its designed place in parent.
    explicit FontSamples(QWidget* parent);
    // The font of sample index; a number that names no sample gives sample 0's.
    static QFont SampleFont(int index);
    // Sample index black on white, the others black on yellow.
    void Highlight(int index);

  signals:
    void chosen(int index);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::array<QLabel*, kCount> samples{};
};
