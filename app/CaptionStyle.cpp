// CaptionStyle.cpp - title bars whose captions are cut at the left.
#include "CaptionStyle.h"

#include <QStyleOptionTitleBar>
#include <QWidget>

TCaptionStyle::TCaptionStyle(QStyle* base) : QProxyStyle(base) {}

// The window hands the style its caption already cut at the right; the whole caption is
// taken from the window again and cut at the left to the label's width.
void TCaptionStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                       QPainter* painter, const QWidget* widget) const {
    const auto* titleBar = qstyleoption_cast<const QStyleOptionTitleBar*>(option);
    if (control != CC_TitleBar || !titleBar || !widget) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    QStyleOptionTitleBar shown = *titleBar;
    const int width = subControlRect(CC_TitleBar, &shown, SC_TitleBarLabel, widget).width();
    shown.text = shown.fontMetrics.elidedText(widget->windowTitle(), Qt::ElideLeft, width);
    QProxyStyle::drawComplexControl(control, &shown, painter, widget);
}
