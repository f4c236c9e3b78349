// The download addresses the update check accepts reach the browser as the same web address,
// never as a file.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "app/qt_desktop.h"
#include "platform/sys/clock.h"
#include "support/download_address_cases.h"

namespace {

class AddressCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

TEST(UpdateAddress, AcceptedAddressesOpenAsTheSameWebAddress) {
    // With one catcher for web schemes and one for files, an address that changed its kind shows
    // up in the wrong list.
    AddressCatcher web, file;
    QDesktopServices::setUrlHandler("http", &web, "open");
    QDesktopServices::setUrlHandler("https", &web, "open");
    QDesktopServices::setUrlHandler("file", &file, "open");
    QTemporaryDir home;
    sys::SystemClock clock;
    app::QtDesktop desktop(clock, home.path().toStdString());
    for (auto [address, valid] : testing_support::downloadAddressCases) {
        if (!valid) continue;
        // Emptied for each address, so a size of 1 means opened exactly once. The file list is
        // left to collect over the whole table.
        web.urls.clear();
        desktop.shellOpen(address);
        // Built from pointer and length, so no terminating zero is needed.
        const QString text = QString::fromUtf8(address.data(), qsizetype(address.size()));
        ASSERT_EQ(web.urls.size(), 1) << address;
        EXPECT_EQ(web.urls.front(), QUrl(text)) << address;
    }
    EXPECT_TRUE(file.urls.isEmpty()) << QUrl::toStringList(file.urls).join(' ').toStdString();
    for (const char* scheme : {"http", "https", "file"}) QDesktopServices::unsetUrlHandler(scheme);
}

TEST(UpdateAddress, AnAddressWithASchemeNeverOpensAsAFile) {
    AddressCatcher web, file;
    QDesktopServices::setUrlHandler("https", &web, "open");
    QDesktopServices::setUrlHandler("file", &file, "open");
    QTemporaryDir home;
    sys::SystemClock clock;
    app::QtDesktop desktop(clock, home.path().toStdString());
    // The space makes the address invalid. It must be refused outright, without a second try as a
    // local path.
    EXPECT_FALSE(desktop.shellOpen("https://example.com/a b"));
    EXPECT_TRUE(web.urls.isEmpty());
    EXPECT_TRUE(file.urls.isEmpty());
    // The counterpart: a space in a plain path is no obstacle, and the path reaches the file
    // handler as a local file address.
    const QString book = home.filePath("book one.xlsx");
    // Created first because shellOpen reports a missing file as an error instead of opening it.
    QFile(book).open(QIODevice::WriteOnly);
    desktop.shellOpen(book.toStdString());
    ASSERT_EQ(file.urls.size(), 1);
    EXPECT_EQ(file.urls.front(), QUrl::fromLocalFile(book));
    for (const char* scheme : {"https", "file"}) QDesktopServices::unsetUrlHandler(scheme);
}

}  // namespace

#include "update_address_test.moc"
