#include "BitmapPane.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QUrl>
#include <algorithm>
#include <optional>

#include "Bitmap.h"
#include "CommandGuard.h"
#include "FileDialogs.h"
#include "Fonts.h"
#include "Messages.h"
#include "NamedControls.h"
#include "PictureLoader.h"
#include "StringRoutines.h"
#include "TextCodec.h"
#include "Twips.h"
#include "VellixError.h"
#include "clsVellixItem.h"
#include "frmPicture.h"

namespace {
// Places in pixels inside the pane.
constexpr int kValueLabelLeft = 56;
constexpr int kLabelRowHeight = 17;
constexpr int kButtonTop = 8;
constexpr int kButtonHeight = 25;
constexpr int kLoadLeft = 176;
constexpr int kLoadWidth = 57;
constexpr int kButtonGap = 4;
constexpr int kClipperTop = 40;
constexpr int kScrollBarThickness = 17;
// One click on a bar's arrow moves the picture this far.
constexpr int kScrollStep = 16;

// The room the pane leaves below it in the window, and the room the picture is
// fitted into at the realistic size (twips).
constexpr int kPaneHeightMargin = 2310;
constexpr int kRealisticWidth = 2550;
constexpr int kRealisticHeight = 2490;

// A picture is held on screen at four bytes a pixel. Beyond the largest picture
// the editor's own import makes, a damaged or foreign record could ask for
// gigabytes, so such a picture is not drawn; its size is still shown.
bool PictureFitsPane(int32_t width, int32_t height) {
    if (width > kMaxPalmBitmapSide || height > kMaxPalmBitmapSide) return false;
    const auto stride = static_cast<size_t>(GetWindowsRowStride(width));
    return stride * static_cast<size_t>(height) <= kMaxPalmImageSize - kPalmHeaderSize;
}

QString PixelsText(int32_t count) {
    return QString::number(count) + " pixels";
}

// The one local picture file that a drag carries, or "".
QString DroppedBitmap(const QMimeData* data) {
    if (!data->hasUrls() || data->urls().size() != 1) return {};
    QString path = data->urls().first().toLocalFile();
    for (const char* extension :
         {".bmp", ".png", ".jpg", ".jpeg", ".gif", ".webp", ".tif", ".tiff", ".svg"}) {
        if (path.endsWith(extension, Qt::CaseInsensitive)) return path;
    }
    return {};
}

// The item's name as a file name to offer: characters that no file name may
// hold become '_'.
std::string SuggestedFileName(const std::string& itemName) {
    QString name = FromAnsi(TrimSpaces(itemName));
    for (QChar& c : name) {
        if (c.unicode() < 0x20 || QStringLiteral("\\/:*?\"<>|").contains(c)) c = '_';
    }
    if (name.isEmpty()) name = "Bitmap";
    return ToPath(name + ".bmp");
}
}  // namespace

BitmapPane::BitmapPane(ItemEditor& editor, QWidget* parent) : ItemPane(editor, parent) {
    setObjectName("picImageViewer");
    setAcceptDrops(true);
    // A click on the picture gives the pane the focus, so that Copy and Paste act on it.
    setFocusPolicy(Qt::ClickFocus);
    setAccessibleName("Bitmap item");

    auto label = [this](const char* name, const QString& text, int left, int top) {
        QLabel* widget = NamedLabel(this, name, text);
        widget->setFont(NamedFont("Tahoma", 9.75, false));
        widget->setGeometry(left, top, kLoadLeft - kValueLabelLeft - 4, kLabelRowHeight);
        return widget;
    };
    label("lblHeightCaption", "Height:", 0, 0)->resize(kValueLabelLeft, kLabelRowHeight);
    lblBMPHeight = label("lblBMPHeight", "", kValueLabelLeft, 0);
    label("lblWidthCaption", "Width:", 0, kLabelRowHeight)
        ->resize(kValueLabelLeft, kLabelRowHeight);
    lblBMPWidth = label("lblBMPWidth", "", kValueLabelLeft, kLabelRowHeight);

    auto button = [this](const char* name, const QString& text) {
        QPushButton* widget = NamedButton(this, name, text);
        widget->setFont(NamedFont("Tahoma", 8.25, true));
        return widget;
    };
    cmdBrowseBitmap = button("cmdBrowseBitmap", "Load...");
    cmdBrowseBitmap->setAccessibleName("Load Picture...");
    cmdBrowseBitmap->setGeometry(kLoadLeft, kButtonTop, kLoadWidth, kButtonHeight);
    // "Save Picture..." would not fit beside "Load..." at the window's opening
    // size; the short caption does, and the tip names the command in full.
    cmdSaveBitmap = button("cmdSaveBitmap", "Save...");
    cmdSaveBitmap->setToolTip("Save Picture: write the bitmap as a Windows bitmap or PNG file");
    cmdSaveBitmap->setAccessibleName("Save Picture...");
    cmdSaveBitmap->setGeometry(kLoadLeft + kLoadWidth + kButtonGap, kButtonTop, kLoadWidth,
                               kButtonHeight);

    picImageClipper = new QWidget(this);
    picImageClipper->setObjectName("picImageClipper");
    imgBitmapItem = new QLabel(picImageClipper);
    imgBitmapItem->setObjectName("imgBitmapItem");
    imgBitmapItem->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgBitmapItem->setAccessibleName("Picture of the item");

    sclBitmapItem = new QScrollBar(Qt::Vertical, this);
    sclBitmapItem->setObjectName("sclBitmapItem");
    sclBitmapItem->setAccessibleName("Scroll the picture up and down");
    hsclBitmapItem = new QScrollBar(Qt::Horizontal, this);
    hsclBitmapItem->setObjectName("hsclBitmapItem");
    hsclBitmapItem->setAccessibleName("Scroll the picture left and right");
    for (QScrollBar* bar : {sclBitmapItem, hsclBitmapItem}) {
        bar->setSingleStep(kScrollStep);
        bar->setTracking(true);
        bar->hide();
    }

    GuardedConnect(cmdBrowseBitmap, &QPushButton::clicked, this,
                   &BitmapPane::cmdBrowseBitmap_Click);
    GuardedConnect(cmdSaveBitmap, &QPushButton::clicked, this, &BitmapPane::cmdSaveBitmap_Click);
    GuardedInputConnect(sclBitmapItem, &QScrollBar::valueChanged, this,
                        &BitmapPane::sclBitmapItem_Change);
    GuardedInputConnect(hsclBitmapItem, &QScrollBar::valueChanged, this,
                        &BitmapPane::hsclBitmapItem_Change);
    PlacePicture();
}

int32_t BitmapPane::ShownItem() const {
    if (shownIndex < 0 || shownIndex >= Editor().ItemCount() ||
        Editor().Item(shownIndex).GetType() != kKindBitmap) {
        throw VellixError("No Bitmap item is shown.");
    }
    return shownIndex;
}

std::string BitmapPane::DescribeItem(int32_t index) const {
    return "item " + std::to_string(index) + " \"" + TrimSpaces(Editor().Item(index).Name) + "\"";
}

QString BitmapPane::ShowBitmapItem(int32_t index) {
    const std::vector<uint8_t>& data = Editor().Item(index).RawData();
    shownIndex = index;
    // The same data as last time already show: neither convert nor redraw.
    if (data != lastShownBitmap) {
        lastShownBitmap = data;
        ShowPicture(data);
    }
    LayoutBitmapPane(data);
    return "Bitmap Item";
}

void BitmapPane::ShowPicture(const std::vector<uint8_t>& bitmapData) {
    // A picture that cannot be made shows as none: the previous item's picture
    // would pass for this one's.
    QPixmap picture;
    int32_t width = 0;
    int32_t height = 0;
    GetPalmBitmapSize(bitmapData, width, height);
    if (!PictureFitsPane(width, height)) {
        ReportMessage("The bitmap of " + DescribeItem(shownIndex) + " is too large to be shown (" +
                      std::to_string(width) + " x " + std::to_string(height) + " pixels).");
    } else {
        // The export reports a damaged image itself; data too short to hold a
        // picture make none, silently.
        std::vector<uint8_t> fileBytes;
        QImage image;
        if (!ExportPalmBitmapData(bitmapData, fileBytes) &&
            image.loadFromData(fileBytes.data(), static_cast<int>(fileBytes.size()), "BMP")) {
            picture = QPixmap::fromImage(image, Qt::ThresholdDither);
        }
    }
    imgBitmapItem->setPixmap(picture);
    imgBitmapItem->resize(picture.size());
}

void BitmapPane::LayoutBitmapPane(const std::vector<uint8_t>& bitmapData) {
    GetPalmBitmapSize(bitmapData, bitmapWidth, bitmapHeight);
    lblBMPHeight->setText(PixelsText(bitmapHeight));
    lblBMPWidth->setText(PixelsText(bitmapWidth));
    imgBitmapItem->setAccessibleDescription(
        imgBitmapItem->pixmap().isNull() ? QString("No picture")
                                         : QString("A black and white picture, %1 by %2 pixels")
                                               .arg(bitmapWidth)
                                               .arg(bitmapHeight));
    PlacePicture();
}

void BitmapPane::LayoutPane(const PaneLayout& layout) {
    paneLayout = layout;
    PlacePicture();
}

void BitmapPane::PlacePicture() {
    const int paneWidth = std::max(0, paneLayout.Width());
    const int paneHeight = std::max(0, paneLayout.formHeight - kPaneHeightMargin);
    // The realistic display fits the picture into the handheld's screen size,
    // while the pane itself (and its background) still reaches the window's edges.
    const int roomWidth = paneLayout.realisticSize ? kRealisticWidth : paneWidth;
    const int roomHeight = paneLayout.realisticSize ? kRealisticHeight : paneHeight;
    int areaWidth = std::max(0, TwipsToPixels(roomWidth) - 1);
    int areaHeight = std::max(0, TwipsToPixels(roomHeight) - (kClipperTop + 1));

    // Each bar takes room from the other direction, so a horizontal bar can make
    // the vertical one needed after all.
    bool vertical = bitmapHeight > areaHeight;
    if (vertical) areaWidth = std::max(0, areaWidth - kScrollBarThickness);
    const bool horizontal = bitmapWidth > areaWidth;
    if (horizontal) areaHeight = std::max(0, areaHeight - kScrollBarThickness);
    if (!vertical && bitmapHeight > areaHeight) {
        vertical = true;
        areaWidth = std::max(0, areaWidth - kScrollBarThickness);
    }

    picImageClipper->setGeometry(0, kClipperTop, areaWidth, areaHeight);
    imgBitmapItem->move(0, 0);
    sclBitmapItem->hide();
    hsclBitmapItem->hide();
    // Laying out starts from the top left: the bars go back to 0.
    sclBitmapItem->setValue(0);
    hsclBitmapItem->setValue(0);
    if (vertical) {
        sclBitmapItem->setGeometry(areaWidth, kClipperTop, kScrollBarThickness, areaHeight);
        sclBitmapItem->setRange(0, std::max(0, bitmapHeight - areaHeight));
        sclBitmapItem->setPageStep(std::max(1, areaHeight));
        sclBitmapItem->show();
    }
    if (horizontal) {
        hsclBitmapItem->setGeometry(0, kClipperTop + areaHeight, areaWidth, kScrollBarThickness);
        hsclBitmapItem->setRange(0, std::max(0, bitmapWidth - areaWidth));
        hsclBitmapItem->setPageStep(std::max(1, areaWidth));
        hsclBitmapItem->show();
    }
    Place(this, paneLayout.left, paneLayout.top, paneWidth, paneHeight);
}

void BitmapPane::sclBitmapItem_Change(int value) {
    imgBitmapItem->move(imgBitmapItem->x(), -value);
}

void BitmapPane::hsclBitmapItem_Change(int value) {
    imgBitmapItem->move(-value, imgBitmapItem->y());
}

void BitmapPane::LoadBitmapFile(const std::string& filePath) {
    const int32_t index = ShownItem();
    std::string path = filePath;
    if (path.empty()) path = OpenFileDialog("Select a picture:", "", "", 3, 1);
    if (path.empty()) return;
    // A one-bit Windows bitmap is stored as it is; any other picture is made
    // one-bit in the picture dialog first.
    QFile file(FromPath(path));
    if (file.open(QIODevice::ReadOnly) && !IsOneBitWindowsBitmap(file.read(64))) {
        file.close();
        LoadPicture(LoadPictureFile(FromPath(path)), EscapeControlCharacters(path));
        return;
    }
    // The file is converted into a copy of the item, which takes the item's place
    // only once the whole file has been taken.
    std::string refusal;
    Editor().ChangeItem(index, [&](clsVellixItem& item) {
        refusal = item.LoadBitmapFile(path);
        return refusal.empty() && !path.empty();
    });
    if (!refusal.empty()) {
        ReportMessage(EscapeControlCharacters(path) + " was not loaded: " + DescribeItem(index) +
                      " keeps its bitmap. " + refusal);
        return;
    }
    if (!path.empty()) ShowBitmapItem(index);
}

void BitmapPane::LoadPicture(const LoadedPicture& loaded, const std::string& origin) {
    const int32_t index = ShownItem();
    if (loaded.image.isNull()) {
        ReportMessage(origin + " was not loaded: " + DescribeItem(index) + " keeps its bitmap. " +
                      ToAnsi(loaded.refusal));
        return;
    }
    std::optional<OneBitPicture> picture = frmPicture::Ask(this, loaded.image, loaded.note);
    if (!picture) return;
    // Through the bitmap import, as a loaded one-bit file goes: the same
    // compression and the same limits.
    std::vector<uint8_t> image;
    const std::string refusal =
        ConvertWindowsBitmapData(EncodeOneBitWindowsBitmap(*picture), image);
    if (!refusal.empty()) {
        ReportMessage(origin + " was not loaded: " + DescribeItem(index) + " keeps its bitmap. " +
                      refusal);
        return;
    }
    Editor().ChangeItem(index, [&](clsVellixItem& item) {
        item.SetType(kKindBitmap);
        item.SetBitmapData(image);
        return true;
    });
    ShowBitmapItem(index);
}

void BitmapPane::PastePicture() {
    ShownItem();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data) return;
    const QString path = DroppedBitmap(data);
    if (!path.isEmpty()) {
        LoadBitmapFile(ToPath(path));
        return;
    }
    if (!data->hasImage()) return;
    const QImage image = qvariant_cast<QImage>(data->imageData());
    LoadedPicture loaded;
    if (image.isNull()) {
        loaded.refusal = "The clipboard's picture cannot be read.";
    } else if (qint64(image.width()) * image.height() > kMaxPicturePixels) {
        loaded.refusal = QString(
                             "The picture is larger than the %1 million pixels a picture may "
                             "have.")
                             .arg(kMaxPicturePixels / 1'000'000);
    } else {
        loaded.image = image;
    }
    LoadPicture(loaded, "The picture on the clipboard");
}

QImage BitmapPane::ItemPicture(int32_t index) const {
    std::vector<uint8_t> data;
    Editor().Item(index).GetBitmapData(data);
    std::vector<uint8_t> fileBytes;
    QImage image;
    if (ExportPalmBitmapData(data, fileBytes) ||
        !image.loadFromData(fileBytes.data(), static_cast<int>(fileBytes.size()), "BMP")) {
        return {};
    }
    return image.convertToFormat(QImage::Format_Mono);
}

void BitmapPane::CopyPicture() {
    const int32_t index = ShownItem();
    const QImage picture = ItemPicture(index);
    if (picture.isNull()) {
        ReportMessage("The bitmap of " + DescribeItem(index) + " holds no picture to copy.");
        return;
    }
    QGuiApplication::clipboard()->setImage(picture);
}

void BitmapPane::cmdBrowseBitmap_Click() {
    LoadBitmapFile("");
}

void BitmapPane::cmdSaveBitmap_Click() {
    const int32_t index = ShownItem();
    std::vector<uint8_t> data;
    Editor().Item(index).GetBitmapData(data);
    if (data.size() <= kPalmHeaderSize) {
        ReportMessage("The bitmap of " + DescribeItem(index) + " holds no picture to save.");
        return;
    }
    std::string path =
        SaveFileDialog("Save Picture As:", SuggestedFileName(Editor().Item(index).Name), "", 4);
    if (path.empty()) return;
    if (FromPath(path).endsWith(".png", Qt::CaseInsensitive)) {
        // Written whole beside the old file, which it then replaces.
        QSaveFile file(FromPath(path));
        const QImage picture = ItemPicture(index);
        if (picture.isNull() || !file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") ||
            !file.commit()) {
            ReportMessage("The picture was not saved as " + EscapeControlCharacters(path) + ": " +
                          ToAnsi(file.errorString()));
        }
        return;
    }
    // The export reports its own failure; the old file is kept when it fails.
    ExportPalmBitmap(path, data);
}

void BitmapPane::dragEnterEvent(QDragEnterEvent* event) {
    // Anything else (a database) goes on to the window.
    if (!DroppedBitmap(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void BitmapPane::dropEvent(QDropEvent* event) {
    QString path = DroppedBitmap(event->mimeData());
    if (path.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    RunCommand([this, path] { LoadBitmapFile(ToPath(path)); });
}
