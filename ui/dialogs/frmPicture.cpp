/*
 * The picture-to-bitmap dialog builds a source view with a crop rectangle, two result views and
 * controls for size, dither method, level, tones and background, then restores the last choices
 * from the settings. Every control change updates `choice` and calls UpdateResult. UpdateResult
 * rebuilds the grey picture only when the size, crop or background changed, then dithers that
 * cached picture again and shows it at one and at two screen pixels per pixel. ShowSize writes the
 * size actually made back into the boxes with their signals blocked. OK keeps the shown bitmap as
 * the answer and saves the choices, and Ask runs the whole dialog modally.
 */
#include "frmPicture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "Bitmap.h"
#include "DialogParts.h"
#include "PictureCropView.h"
#include "clsSettings.h"

namespace {
// The source is shown within this many pixels a side.
constexpr int kSourceView = 320;
// The doubled view shows at most this many result pixels a side, so it never exceeds 2000 x 2000
// screen pixels.
constexpr int kMaxDoubledSide = 1000;
// The method box lists the methods in this order.
constexpr DitherMethod kMethods[] = {DitherMethod::Threshold, DitherMethod::FloydSteinberg,
                                     DitherMethod::Atkinson, DitherMethod::Ordered};
// Each caption sits at the same index as its method in kMethods, so the combo box index picks the
// method directly in Controls_Change.
constexpr const char* kMethodCaptions[] = {"Threshold", "Floyd-Steinberg", "Atkinson",
                                           "Ordered (Bayer 8 x 8)"};

// Reads an integer setting. Text that is not a whole number gives `fallback` unclamped, and a
// number is clamped into low..high. For example, "300" with 0..256 gives 256.
int SettingInt(const char* key, int fallback, int low, int high) {
    bool ok = false;
    const int value = QString::fromStdString(gSettings->GetSetting(key)).toInt(&ok);
    return ok ? std::clamp(value, low, high) : fallback;
}

// The arrow keys move one tone step and the page keys move ten, across kMinToneStep..kMaxToneStep.
QSlider* ToneSlider(QWidget* parent, const char* name, const QString& accessibleName) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setRange(kMinToneStep, kMaxToneStep);
    slider->setSingleStep(1);
    slider->setPageStep(10);
    slider->setAccessibleName(accessibleName);
    return slider;
}

// A view of a picture in a scroll area, for results larger than the room.
QLabel* PictureView(QWidget* parent, const char* name, const QString& accessibleName,
                    QLayout* into) {
    // The label is resizable inside the area, so a small pixmap is centred in the room and a
    // larger one makes the area scroll.
    auto* area = new QScrollArea(parent);
    area->setMinimumSize(180, 180);
    area->setAlignment(Qt::AlignCenter);
    auto* view = new QLabel(area);
    view->setObjectName(name);
    view->setAccessibleName(accessibleName);
    view->setAlignment(Qt::AlignCenter);
    area->setWidget(view);
    area->setWidgetResizable(true);
    into->addWidget(area);
    return view;
}
}  // namespace

// `source` keeps the full picture. Every result is made from it, never from the reduced copy shown
// on the left.
frmPicture::frmPicture(const QImage& picture, const QString& note, QWidget* parent)
    : QDialog(parent), source(picture) {
    PrepareDialog(this, "frmPicture", "Vellix Editor - Picture to Bitmap", parent);

    auto* views = new QHBoxLayout;
    auto* sourceColumn = new QVBoxLayout;
    sourceColumn->addWidget(
        NamedLabel(this, "lblSource", "Picture (drag a rectangle to take only that part):"));
    // Only the displayed copy shrinks to fit kSourceView while keeping its aspect: 1600 x 1200
    // becomes 320 x 240. The crop view is also given the full source size.
    QImage shown = source;
    if (shown.width() > kSourceView || shown.height() > kSourceView) {
        shown =
            shown.scaled(kSourceView, kSourceView, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    imgSource = new PictureCropView(shown, source.size(), this);
    imgSource->setObjectName("imgSource");
    imgSource->setAccessibleName("The picture as loaded");
    sourceColumn->addWidget(imgSource, 1);
    auto* resultColumn = new QVBoxLayout;
    lblResultSize = NamedLabel(this, "lblResultSize", "");
    resultColumn->addWidget(lblResultSize);
    auto* results = new QHBoxLayout;
    imgResult = PictureView(this, "imgResult", "The bitmap, actual size", results);
    imgResult2x = PictureView(this, "imgResult2x", "The bitmap, twice the size", results);
    resultColumn->addLayout(results);
    views->addLayout(sourceColumn, 1);
    views->addLayout(resultColumn, 2);

    // Both sides run from 1 to kMaxPalmBitmapSide, so a typed size can never leave the handheld's
    // bitmap limits.
    spnWidth = new QSpinBox(this);
    spnWidth->setObjectName("spnWidth");
    spnWidth->setRange(1, kMaxPalmBitmapSide);
    spnWidth->setSuffix(" pixels");
    spnWidth->setAccessibleName("Width");
    spnHeight = new QSpinBox(this);
    spnHeight->setObjectName("spnHeight");
    spnHeight->setRange(1, kMaxPalmBitmapSide);
    spnHeight->setSuffix(" pixels");
    spnHeight->setAccessibleName("Height");
    cboMethod = new QComboBox(this);
    cboMethod->setObjectName("cboMethod");
    cboMethod->setAccessibleName("Method");
    for (const char* caption : kMethodCaptions) cboMethod->addItem(caption);
    spnLevel = new QSpinBox(this);
    spnLevel->setObjectName("spnLevel");
    // This range matches the clamp LoadChoices applies to "Picture Level". The box is enabled only
    // while Threshold is chosen.
    spnLevel->setRange(0, 256);
    spnLevel->setAccessibleName("Threshold level");
    sldBrightness = ToneSlider(this, "sldBrightness", "Brightness");
    sldContrast = ToneSlider(this, "sldContrast", "Contrast");
    spnGamma = new QDoubleSpinBox(this);
    spnGamma->setObjectName("spnGamma");
    spnGamma->setRange(kMinGamma, kMaxGamma);
    spnGamma->setDecimals(2);
    spnGamma->setSingleStep(0.1);
    spnGamma->setAccessibleName("Gamma");
    chkInvert = new QCheckBox("&Invert", this);
    chkInvert->setObjectName("chkInvert");
    cboTransparent = new QComboBox(this);
    cboTransparent->setObjectName("cboTransparent");
    cboTransparent->setAccessibleName("Transparent pixels");
    cboTransparent->addItems({"White", "Black"});

    auto* controls = new QFormLayout;
    auto* size = new QHBoxLayout;
    size->addWidget(spnWidth);
    size->addWidget(new QLabel("x", this));
    size->addWidget(spnHeight);
    // The buddy lets Alt+S move focus to the width box.
    auto* lblSize = NamedLabel(this, "lblSize", "&Size:");
    lblSize->setBuddy(spnWidth);
    controls->addRow(lblSize, size);
    controls->addRow("&Method:", cboMethod);
    controls->addRow("&Level:", spnLevel);
    controls->addRow("&Brightness:", sldBrightness);
    controls->addRow("C&ontrast:", sldContrast);
    controls->addRow("&Gamma:", spnGamma);
    controls->addRow("&Transparent:", cboTransparent);
    controls->addRow("", chkInvert);

    cmdOK = NamedButton(this, "cmdOK", "OK");
    // Enter anywhere in the dialog presses OK.
    cmdOK->setDefault(true);
    cmdCancel = NamedButton(this, "cmdCancel", "Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(views, 1);
    // The note row exists only when the caller passed a note.
    if (!note.isEmpty()) {
        auto* lblNote = NamedLabel(this, "lblNote", note);
        lblNote->setWordWrap(true);
        layout->addWidget(lblNote);
    }
    layout->addLayout(controls);
    layout->addLayout(buttons);

    // LoadChoices runs before any connection, so setting each control here triggers no slot. Its
    // final Controls_Change then builds the first result exactly once.
    LoadChoices();

    // Width and height have their own slots because each one sets only its own side of
    // choice.size.
    connect(spnWidth, &QSpinBox::valueChanged, this, &frmPicture::spnWidth_Change);
    connect(spnHeight, &QSpinBox::valueChanged, this, &frmPicture::spnHeight_Change);
    connect(cboMethod, &QComboBox::currentIndexChanged, this, &frmPicture::Controls_Change);
    connect(spnLevel, &QSpinBox::valueChanged, this, &frmPicture::Controls_Change);
    connect(sldBrightness, &QSlider::valueChanged, this, &frmPicture::Controls_Change);
    connect(sldContrast, &QSlider::valueChanged, this, &frmPicture::Controls_Change);
    connect(spnGamma, &QDoubleSpinBox::valueChanged, this, &frmPicture::Controls_Change);
    connect(chkInvert, &QCheckBox::toggled, this, &frmPicture::Controls_Change);
    connect(cboTransparent, &QComboBox::currentIndexChanged, this, &frmPicture::Controls_Change);
    connect(imgSource, &PictureCropView::cropChanged, this, &frmPicture::imgSource_Crop);
    connect(cmdOK, &QPushButton::clicked, this, &frmPicture::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<OneBitPicture> frmPicture::Ask(QWidget* parent, const QImage& source,
                                             const QString& note) {
    // The dialog's `answer` is handed back, which stays nullopt unless OK was pressed.
    return RunModal(new frmPicture(source, note, parent), &frmPicture::answer,
                    std::optional<OneBitPicture>{});
}

void frmPicture::LoadChoices() {
    DitherMethod method = DitherMethod::FloydSteinberg;
    ParseDitherMethod(gSettings->GetSetting("Picture Method"), method);
    // The method's position in kMethods is its index in the combo box.
    const auto methodIndex = std::find(std::begin(kMethods), std::end(kMethods), method);
    cboMethod->setCurrentIndex(int(methodIndex - std::begin(kMethods)));
    spnLevel->setValue(SettingInt("Picture Level", 128, 0, 256));
    sldBrightness->setValue(SettingInt("Picture Brightness", 0, kMinToneStep, kMaxToneStep));
    sldContrast->setValue(SettingInt("Picture Contrast", 0, kMinToneStep, kMaxToneStep));
    bool ok = false;
    // A gamma that is not a number becomes 1.0. The spin box then clamps any value into
    // kMinGamma..kMaxGamma.
    const double gamma =
        QString::fromStdString(gSettings->GetSetting("Picture Gamma")).toDouble(&ok);
    spnGamma->setValue(ok ? gamma : 1.0);
    chkInvert->setChecked(gSettings->GetSetting("Picture Invert") == "1");
    // Only the exact text "black" selects Black. Any other value selects White.
    cboTransparent->setCurrentIndex(gSettings->GetSetting("Picture Transparent") == "black" ? 1
                                                                                            : 0);
    // The size is the picture's own: it starts fitted to the handheld's screen.
    Controls_Change();
}

void frmPicture::SaveChoices() const {
    const DitherChoice& dither = choice.dither;
    gSettings->SetSetting("Picture Method", std::string(DitherMethodName(dither.method)));
    gSettings->SetSetting("Picture Level", std::to_string(dither.level));
    gSettings->SetSetting("Picture Brightness", std::to_string(dither.tones.brightness));
    gSettings->SetSetting("Picture Contrast", std::to_string(dither.tones.contrast));
    gSettings->SetSetting("Picture Gamma", QString::number(dither.tones.gamma).toStdString());
    gSettings->SetSetting("Picture Invert", dither.tones.invert ? "1" : "0");
    gSettings->SetSetting("Picture Transparent", choice.transparentBlack ? "black" : "white");
    gSettings->Save();
}

void frmPicture::ShowSize() {
    // Without the blockers, setValue would call spnWidth_Change or spnHeight_Change. That would
    // overwrite choice.size with the derived side and run UpdateResult again from inside itself.
    const QSignalBlocker widthBlock(spnWidth);
    const QSignalBlocker heightBlock(spnHeight);
    spnWidth->setValue(bitmap.width);
    spnHeight->setValue(bitmap.height);
}

void frmPicture::spnWidth_Change(int width) {
    // The height follows, the aspect kept.
    choice.size = {width, kMaxPalmBitmapSide};
    UpdateResult();
}

void frmPicture::spnHeight_Change(int height) {
    // This mirrors the width slot: the width gets the largest bound, so the typed height decides
    // the size.
    choice.size = {kMaxPalmBitmapSide, height};
    UpdateResult();
}

void frmPicture::imgSource_Crop(const QRect& crop) {
    // A new crop differs from scaledCrop, so UpdateResult rebuilds the grey picture.
    choice.crop = crop;
    UpdateResult();
}

void frmPicture::Controls_Change() {
    // A combo box with no current item reports -1, which the clamp turns into 0, meaning
    // Threshold.
    const int index = std::clamp(cboMethod->currentIndex(), 0, int(std::size(kMethods)) - 1);
    choice.dither.method = kMethods[index];
    choice.dither.level = spnLevel->value();
    choice.dither.tones.brightness = sldBrightness->value();
    choice.dither.tones.contrast = sldContrast->value();
    choice.dither.tones.gamma = spnGamma->value();
    choice.dither.tones.invert = chkInvert->isChecked();
    choice.transparentBlack = cboTransparent->currentIndex() == 1;
    // The level is part of the dither choice, but only Threshold uses it.
    spnLevel->setEnabled(choice.dither.method == DitherMethod::Threshold);
    UpdateResult();
}

void frmPicture::UpdateResult() {
    // The grey picture is cached by size, crop and background. An empty cache forces the first
    // build. Moving a tone slider or changing the method therefore skips ScaledGreyPicture and
    // only dithers again.
    const PictureSize size = ResultSize(source, choice);
    if (!(size == scaledSize) || choice.crop != scaledCrop ||
        choice.transparentBlack != scaledOnBlack || scaled.grey.empty()) {
        scaled = ScaledGreyPicture(source, choice);
        scaledSize = size;
        scaledCrop = choice.crop;
        scaledOnBlack = choice.transparentBlack;
    }
    // Dithering always starts from the cached grey picture, so changes to the tones never add up
    // across moves.
    bitmap = DitherPicture(scaled, choice.dither);
    const QImage image = OneBitImage(bitmap);
    imgResult->setPixmap(QPixmap::fromImage(image));
    // Twice the size of a large bitmap would take hundreds of megabytes on
    // screen: beyond kMaxDoubledSide its top left part is shown doubled.
    const QImage doubled = image.copy(0, 0, std::min(image.width(), kMaxDoubledSide),
                                      std::min(image.height(), kMaxDoubledSide));
    // Fast scaling turns each bitmap pixel into a sharp 2 x 2 block. A 1500 x 800 bitmap is cut to
    // 1000 x 800 and shown at 2000 x 1600.
    imgResult2x->setPixmap(QPixmap::fromImage(doubled.scaled(
        doubled.width() * 2, doubled.height() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    lblResultSize->setText(QString("Bitmap: %1 x %2 pixels").arg(bitmap.width).arg(bitmap.height));
    // Screen readers hear the size through the same text as the label.
    imgResult->setAccessibleDescription(lblResultSize->text());
    // The boxes are filled last, so they show the size actually made, including the side derived
    // from the other one.
    ShowSize();
}

void frmPicture::cmdOK_Click() {
    // The answer is the bitmap already shown, not a fresh computation, so OK returns exactly what
    // the user saw.
    answer = bitmap;
    SaveChoices();
    accept();
}
