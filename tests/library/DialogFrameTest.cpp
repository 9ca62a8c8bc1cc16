// The library's windows whose look is a single border with a caption and no window buttons: no title bar
// of the window manager (it would bring its buttons), their own caption bar showing the window's title
// above a client area of their own size, every control on that client area.
#include "appointments/ReminderEntry.h"
#include "common/ReminderEntries.h"
#include "library/BackupSRC.h"
#include "library/DesignPickerForm.h"
#include "library/DialogFrame.h"
#include "library/GetDateSRC.h"
#include "library/GetPluginSRC.h"
#include "library/RestoreSRC.h"
#include "library/ShowAboutSRC.h"
#include "shared/ReminderRecordTexts.h"

#include <QDir>
#include <QImage>
#include <QSet>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

TEST(DialogFrame, CaptionedWindowsDrawTheirCaptionAboveTheirClientArea)
{
    const QString data = QDir::tempPath() + QStringLiteral("/");
    TReminderDataRecord record = toReminderRecord(appointment(QDate(2024, 5, 20), 17, 45, QStringLiteral("Dentist")));
    const struct {
        const char* caption;
        QSize client;
        std::function<QWidget*()> make;
    } cases[] = {
        {"About Corvellum", {300, 330}, [] { return new TAboutBox(false, 0); }},
        {"Backup", {356, 190}, [&] { return new TBackupForm(data, "Arial", false, 0); }},
        {"Recover", {356, 190}, [&] { return new TRestoreForm(data, "Arial", false, 0); }},
        {"Plugin Setup", {385, 234},
            [] {
                return new TGetPluginForm({"Editor", "/usr/bin/editor", ""}, "Arial", "/");
            }},
        {"New Date", {413, 467}, [&] { return new TGetDateForm(1, "Arial", false, 0, record); }},
        {"Change Date", {413, 467}, [&] { return new TGetDateForm(0, "Arial", false, 0, record); }},
        {"Please choose a new Design for the Category:", {466, 450},
            [] { return new TDesignPickerForm(TDesignPickerForm::Kind::CATEGORY, 4, "Arial"); }},
        {"Please choose a new Design for the Page:", {577, 450},
            [] { return new TDesignPickerForm(TDesignPickerForm::Kind::PAGE, 11, "Arial"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        const std::unique_ptr<QWidget> window(c.make());
        EXPECT_EQ(window->windowFlags() & (Qt::WindowType_Mask | Qt::FramelessWindowHint), kWindowWithoutButtons);
        EXPECT_EQ(window->windowTitle(), c.caption);
        EXPECT_EQ(window->size(), c.client + QSize(2, kCaptionHeight + 2));
        auto* client = window->findChild<QWidget*>(QStringLiteral("clientArea"), Qt::FindDirectChildrenOnly);
        auto* caption = window->findChild<QWidget*>(QStringLiteral("captionBar"), Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(client && caption);
        EXPECT_EQ(client->geometry(), QRect(kClientOrigin, c.client));
        EXPECT_EQ(caption->geometry(), QRect(1, 1, c.client.width(), kCaptionHeight));
        // Every control lies on the client area: nothing else but the border line is on the window.
        for (QWidget* child : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            EXPECT_TRUE(child == client || child == caption || child->objectName() == "singleBorder")
                << child->objectName().toStdString();

        // The bar shows the title, and follows a new one.
        window->show();
        const QImage titled = caption->grab().toImage();
        window->setWindowTitle(QString());
        const QImage untitled = caption->grab().toImage();
        EXPECT_NE(titled, untitled);
        QSet<QRgb> colours; // above the bar's lower line
        for (int y = 0; y < kCaptionHeight - 1; ++y)
            for (int x = 0; x < untitled.width(); ++x)
                colours.insert(untitled.pixel(x, y));
        EXPECT_EQ(colours.size(), 1) << "an empty caption bar is one colour";
    }
    freeReminderTexts(record);
}

} // namespace
