// CaptionStyle.h - the style of an archive window's frame: a caption too long for its title
// bar is cut at the left, so that the archive's file name stays in view.
#ifndef ARCWELL_CAPTIONSTYLE_H
#define ARCWELL_CAPTIONSTYLE_H

#include <QProxyStyle>

class TCaptionStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Draws as base does (the application's style when none), which it then owns.
    explicit TCaptionStyle(QStyle* base = nullptr);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

#endif
