#include "ui/sheet/plots_window.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/app/app_services.h"
#include "ui/results/results_window.h"
#include "ui/sheet/mask_painter.h"

namespace tch::ui {

MaskPlotWidget::MaskPlotWidget(QWidget* parent) : QWidget(parent) {
  setMinimumSize(560, 330);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void MaskPlotWidget::setMask(report::Mask mask) {
  mask_ = std::move(mask);
  update();
}

void MaskPlotWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  PaintMask(painter, mask_, QRectF(rect()).adjusted(10, 8, -10, -6), kTextHeight);
}

PlotsWindow::PlotsWindow(std::function<report::NormSheet()> sheet, QWidget* parent)
    : QWidget(parent, Qt::Window), sheet_(std::move(sheet)) {
  setObjectName(QStringLiteral("PlotsWindow"));
  setWindowTitle(QStringLiteral("Графики"));
  // The two plots one above the other; on a screen too small for both at
  // their smallest they scroll.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("PlotsScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  outer->addWidget(scroll);
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("PlotsPage"));
  scroll->setWidget(page);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  frequencyResponse_ = new MaskPlotWidget(page);
  frequencyResponse_->setObjectName(QStringLiteral("FrequencyResponsePlot"));
  groupDelay_ = new MaskPlotWidget(page);
  groupDelay_->setObjectName(QStringLiteral("GroupDelayPlot"));
  layout->addWidget(frequencyResponse_);
  layout->addWidget(groupDelay_);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);
  resize(760, 820);
}

void PlotsWindow::refresh() {
  const report::NormSheet sheet = sheet_();
  frequencyResponse_->setMask(report::FrequencyResponseMask(sheet));
  groupDelay_->setMask(report::GroupDelayMask(sheet));
}

void InstallPlotCommands(ResultsWindow& window, std::function<report::NormSheet()> sheet) {
  QMenu* menu = window.menu(ResultsMenu::kNorms);
  QAction* plots = menu->addAction(QStringLiteral("Графики"));
  plots->setObjectName(QStringLiteral("PlotsAction"));
  auto* plotsWindow = new PlotsWindow(std::move(sheet), &window);
  plotsWindow->hide();
  QObject::connect(plots, &QAction::triggered, plotsWindow,
                   Guarded([plotsWindow = QPointer<PlotsWindow>(plotsWindow)] {
                     if (!plotsWindow) return;
                     plotsWindow->refresh();
                     plotsWindow->show();
                     plotsWindow->raise();
                     plotsWindow->activateWindow();
                   }));
}

}  // namespace tch::ui
