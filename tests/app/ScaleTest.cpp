/*
 * Checks that a new scale reaches widgets that already exist. The parameterised suite builds the
 * main window at scale 1 for one mode after another, rescales it while it runs, then walks the
 * live dialog's visible widgets and measures fonts, scroll bars and tab labels. The other test
 * opens a real message box and real file dialogs. Those calls block in an event loop of their own,
 * so a zero timer queued before the call does the measuring and closes the dialog from inside that
 * loop.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/ModeFactory.h"
#include "app/TavMain.h"
#include "modes/Commands.h"
#include "platform/QtHost.h"
#include "platform/ScriptedHost.h"
#include "profile/MemoryProfile.h"

namespace {

// Every mode, started at scale 1 and then changed while it runs, as Ctrl+Plus does.
class RuntimeScale : public testing::TestWithParam<int> {
protected:
    void Start(int mode) {
        m_frame = std::make_unique<TavMain>(m_profile, m_host, CLogicalScreen(1), CreateModeDialog,
                                            [] {});
        // Scale 3 needs a window of 720 x 960, so this desktop leaves the scales under test uncut.
        m_frame->SetAvailableSize(QSize(3840, 2100));
        m_frame->OnFirstPaint();
        // The calculator is not switched to but expected to open by itself. kModes lists it first,
        // while m_profile is still empty, so no mode stored by an earlier pass can take its place.
        if (mode != Mode::kCalculator) {
            m_frame->SetMode(mode);
            m_frame->SwitchMode();
        }
        m_frame->show();
        // Sent explicitly because processEvents() leaves DeferredDelete events alone; a dialog
        // replaced by SwitchMode() would otherwise linger.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    CMemoryProfile m_profile;
    CScriptedHost m_host;
    std::unique_ptr<TavMain> m_frame;
};

const int kModes[] = {Mode::kCalculator, Mode::kMatrix, Mode::kStat1, Mode::kStat2, Mode::kGrapher};

TEST_P(RuntimeScale, EveryTextScrollBarAndTabFollowsAtOnce) {
    const int scale = GetParam();
    const int smallest = CLogicalScreen::kSmallFontPixels * scale;
    // The style reports the unscaled extent, so the wanted width is that extent times the factor.
    const int barWidth = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) * scale;
    for (int mode : kModes) {
        SCOPED_TRACE(mode);
        Start(mode);
        m_frame->SetScale(scale);
        QApplication::processEvents();
        QWidget* dialog = m_frame->LiveDialog();
        ASSERT_NE(dialog, nullptr);
        for (QWidget* w : dialog->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(dialog)) {
                continue;
            }
            const QString what =
                QString::fromLatin1(w->metaObject()->className()) + " " + w->objectName();
            EXPECT_GE(QFontInfo(w->font()).pixelSize(), smallest) << what.toStdString();
            if (auto* bar = qobject_cast<QScrollBar*>(w)) {
                const int thickness =
                    bar->orientation() == Qt::Vertical ? bar->width() : bar->height();
                EXPECT_GE(thickness, barWidth) << what.toStdString();
            }
            if (auto* tabs = qobject_cast<QTabBar*>(w)) {
                EXPECT_EQ(QFontInfo(tabs->font()).pixelSize(),
                          CLogicalScreen::kNormalFontPixels * scale)
                    << "tab labels as large as the keys";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, RuntimeScale, testing::Values(2, 3));

TEST(HostScale, MessageBoxesAndFileDialogsUseTheWindowsScale) {
    int iconAt1 = 0;
    // Scale 1 has to come first: its icon width is the baseline that the pass at 3 is compared
    // with.
    for (int scale : {1, 3}) {
        SCOPED_TRACE(scale);
        CQtHost host(nullptr, CLogicalScreen(1));
        host.SetScreen(CLogicalScreen(scale));
        int fontPixels = 0;
        int iconWidth = 0;
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                fontPixels = QFontInfo(box->font()).pixelSize();
                // The name Qt itself gives the icon's label. If it is not found, iconWidth stays 0
                // and the check at scale 1 fails.
                if (auto* label = box->findChild<QLabel*>("qt_msgboxex_icon_label")) {
                    iconWidth = label->pixmap().width();
                }
                EXPECT_EQ(box->icon(), QMessageBox::Critical);
                box->accept();
            }
        });
        EXPECT_EQ(host.MessageBox("Please enter a number.", "Tav Calculator", MsgIcon::Stop,
                                  MsgButtons::Ok),
                  IDOK);
        EXPECT_EQ(fontPixels, CLogicalScreen::kNormalFontPixels * scale);
        if (scale == 1) {
            iconAt1 = iconWidth;
            EXPECT_GT(iconAt1, 0);
        }
        EXPECT_EQ(iconWidth, iconAt1 * scale);

        QTimer::singleShot(0, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                fontPixels = QFontInfo(dialog->font()).pixelSize();
                static_cast<QDialog*>(dialog)->reject();
            }
        });
        // Cleared so that the size measured on the previous dialog cannot pass for this one's. The
        // timer has not fired yet; it waits for the dialog's event loop.
        fontPixels = 0;
        EXPECT_EQ(host.GetOpenFileName("Open", "Text(*.txt)"), "");
        EXPECT_EQ(fontPixels, CLogicalScreen::kNormalFontPixels * scale);
        fontPixels = 0;
        QTimer::singleShot(0, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                fontPixels = QFontInfo(dialog->font()).pixelSize();
                static_cast<QDialog*>(dialog)->reject();
            }
        });
        EXPECT_EQ(host.GetSaveFileName("Save As", "BMP(*.bmp)", "bmp"), "");
        EXPECT_EQ(fontPixels, CLogicalScreen::kNormalFontPixels * scale);
    }
}

}  // namespace
