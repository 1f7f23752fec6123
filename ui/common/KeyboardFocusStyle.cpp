/*
 * A proxy in front of Fusion draws each control as Fusion does. It then adds a focus frame to push
 * buttons and to scroll-area frames when the focus came from the keyboard. ShowKeyboardFocus
 * installs it only when the running style is Fusion and is not already this proxy.
 */
#include "KeyboardFocusStyle.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionFocusRect>

namespace {

class KeyboardFocusStyle : public QProxyStyle {
  public:
    KeyboardFocusStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        // The base drawing comes first so the focus frame lands on top of it.
        QProxyStyle::drawControl(element, option, painter, widget);
        if (!ShowsKeyboardFocus(option)) return;
        if (element == CE_PushButton) {
            DrawFocusFrame(option, subElementRect(SE_PushButtonFocusRect, option, widget), painter,
                           widget);
        } else if (element == CE_ShapedFrame && qobject_cast<const QAbstractScrollArea*>(widget)) {
            DrawFocusFrame(option, option->rect, painter, widget);
        }
    }

  private:
    static bool ShowsKeyboardFocus(const QStyleOption* option) {
        // Both flags are required: a control that took the focus by a mouse click gets no frame.
        return (option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange);
    }
    void DrawFocusFrame(const QStyleOption* option, const QRect& rect, QPainter* painter,
                        const QWidget* widget) const {
        QStyleOptionFocusRect focus;
        // Copies state, palette and direction from the control's option, then narrows the rect to
        // the focus area.
        focus.QStyleOption::operator=(*option);
        focus.rect = rect;
        focus.backgroundColor = option->palette.color(QPalette::Window);
        drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
    }
};

}  // namespace

void ShowKeyboardFocus() {
    QStyle* style = QApplication::style();
    // Returns early if the proxy is already installed, so repeated calls do nothing.
    if (!style || dynamic_cast<KeyboardFocusStyle*>(style)) return;
    if (style->name().compare("fusion", Qt::CaseInsensitive) != 0) return;
    // QApplication takes ownership of the style it is given.
    QApplication::setStyle(new KeyboardFocusStyle);
}
