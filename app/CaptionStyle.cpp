// CaptionStyle.cpp - title bars whose captions are cut at the left.
#include "CaptionStyle.h"

#include <QPainter>
#include <QStyleOptionTitleBar>
#include <QWidget>

#include <algorithm>

TCaptionStyle::TCaptionStyle(QStyle* base) : QProxyStyle(base) {}

namespace {
// What styles keep free inside the title's label, which they cut to the rest themselves.
constexpr int kLabelMargin = 16;
}  // namespace

// The window hands the style its caption already cut at the right; the whole caption is
// taken from the window again and cut at the left to the label's width, in the font the
// title is painted in.
void TCaptionStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                       QPainter* painter, const QWidget* widget) const {
    const auto* titleBar = qstyleoption_cast<const QStyleOptionTitleBar*>(option);
    if (control != CC_TitleBar || !titleBar || !widget || !painter) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    QStyleOptionTitleBar shown = *titleBar;
    const int width = subControlRect(CC_TitleBar, &shown, SC_TitleBarLabel, widget).width() - kLabelMargin;
    shown.text = painter->fontMetrics().elidedText(widget->windowTitle(), Qt::ElideLeft, std::max(width, 0));
    QProxyStyle::drawComplexControl(control, &shown, painter, widget);
}
