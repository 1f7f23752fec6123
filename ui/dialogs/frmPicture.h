#pragma once

#include <QDialog>
#include <QImage>
#include <optional>

#include "PictureLoader.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class PictureCropView;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

// The picture dialog: a picture of any kind made one-bit for a Bitmap item.
// The source and the one-bit result side by side, the result at one and at two
// screen pixels a pixel, redone as any control moves: the source is cropped
// (to a rectangle dragged on it), scaled and made grey once per size and crop,
// and only that small picture is dithered again for the method and the tones. OK hands back exactly
// the picture shown; the window stores it. The choices are remembered for the next picture.
class frmPicture : public QDialog {
    Q_OBJECT
  public:
    frmPicture(const QImage& source, const QString& note, QWidget* parent = nullptr);

    // Modal over parent; the one-bit picture shown when OK was pressed, nullopt
    // for Cancel, Escape or the close box.
    static std::optional<OneBitPicture> Ask(QWidget* parent, const QImage& source,
                                            const QString& note = {});

    // What the controls hold now, and the picture they make.
    PictureChoice Choice() const { return choice; }
    const OneBitPicture& Result() const { return bitmap; }

  public slots:
    void cmdOK_Click();
    void spnWidth_Change(int width);
    void spnHeight_Change(int height);
    // A part of the source chosen on it, or the whole (an empty rectangle).
    void imgSource_Crop(const QRect& crop);
    // Any control but the size: the method, the level, the tones, the background.
    void Controls_Change();

  private:
    void LoadChoices();
    void SaveChoices() const;
    // Shows the size in the boxes without raising their change.
    void ShowSize();
    // Scales again when the size or the background changed, then dithers.
    void UpdateResult();

    QImage source;
    PictureChoice choice;
    // The scaled grey picture and what it was made for.
    GreyPicture scaled;
    PictureSize scaledSize;
    QRect scaledCrop;
    bool scaledOnBlack = false;
    OneBitPicture bitmap;

    PictureCropView* imgSource;
    QLabel* imgResult;
    QLabel* imgResult2x;
    QLabel* lblResultSize;
    QSpinBox* spnWidth;
    QSpinBox* spnHeight;
    QComboBox* cboMethod;
    QSpinBox* spnLevel;
    QSlider* sldBrightness;
    QSlider* sldContrast;
    QDoubleSpinBox* spnGamma;
    QCheckBox* chkInvert;
    QComboBox* cboTransparent;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    std::optional<OneBitPicture> answer;
};
