#pragma once

#include <QList>
#include <QString>

class QWidget;

struct GalleryPage {
    QString name;
    QWidget* widget;
};

// One page per family of components, built in the current appearance.
QList<GalleryPage> buildGalleryPages();
