#pragma once

#include "OrbrinKit/Sidebars/BrandSidebarModel.h"
#include "OrbrinKit/Sidebars/BrandsSidebarModel.h"
#include "OrbrinMac/Sidebars/SidebarPlaceViews.h"

#include <QPointer>
#include <QWidget>

class QLabel;

// The name, manual state and readiness of one brand, on a hover-coloured card.
class BrandHeaderCard final : public QWidget {
    Q_OBJECT

public:
    explicit BrandHeaderCard(const BrandSidebarModel::Header& header, QWidget* parent = nullptr);

    QLabel* nameLabel() const { return m_name; }
    QLabel* statusLabel() const { return m_status; }
    QLabel* percentLabel() const { return m_percent; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_name = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_percent = nullptr;
};

// The sidebar of the brand kits area.
class BrandsSidebarView final : public SidebarListView {
    Q_OBJECT

public:
    BrandsSidebarView(BrandsSidebarModel* model, SidebarFrameModel* frame, SidebarNavigation* navigation,
                      QWidget* parent = nullptr);

protected:
    void fill(QVBoxLayout* layout) override;
    void submitted() override;

private:
    QPointer<BrandsSidebarModel> m_model;
};

// The sidebar of one brand.
class BrandSidebarView final : public SidebarListView {
    Q_OBJECT

public:
    BrandSidebarView(BrandSidebarModel* model, SidebarFrameModel* frame, SidebarNavigation* navigation,
                     QWidget* parent = nullptr);

    BrandHeaderCard* headerCard() const { return m_header; }

protected:
    void fill(QVBoxLayout* layout) override;
    void submitted() override;

private:
    QPointer<BrandSidebarModel> m_model;
    QPointer<BrandHeaderCard> m_header;
};

// One brand as a sidebar row: its name and the filled palette in its colour.
SidebarRow::Options brandRowOptions(const BrandsSidebarModel::BrandEntry& brand, InterfaceDensity density);
