// --script: the script's desktop answers only the script; afterwards the user does.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <sstream>

#include "app/bitmap_store.h"
#include "app/main_window.h"
#include "app/session.h"
#include "app_fixture.h"
#include "host/addin.h"
#include "platform/excel/application.h"
#include "platform/sys/desktop.h"
#include "spreadsheet/application.h"

namespace {

// The session's desktop is used twice, first by the script and then by a box raised directly
// through the add-in. The box is answered No, the opposite of the Yes that the script queued, so
// the result tells which of the two answered.
TEST(ScriptSessionTest, AfterTheScriptMessageBoxesAreTheUsers) {
    QTemporaryDir data;
    app::SessionOptions options;
    options.dataDir = data.path().toStdString();
    std::ostringstream out;
    vellumax::Addin* addin = nullptr;
    auto session = app::makeScriptSession(withLinkedAddin(options, addin), out);
    app::BitmapStore bitmaps(app::defaultBitmapFolder());
    app::MainWindow window(*session, bitmaps);
    // An answer left in the script's queue must not answer the user's box.
    session->runScript("new\nanswer Yes\n", data.path().toStdString());
    EXPECT_EQ(session->application().workbooks()->count(), 1);

    QString shownText;
    // Armed before the call because messageBox returns only once the box is answered; the timer
    // fires in the box's own event loop. If no box comes up, shownText stays empty and the text
    // check fails.
    QTimer::singleShot(50, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shownText = box->text();
            box->button(QMessageBox::No)->click();
        }
    });
    const sys::Answer answer = addin->desktop().messageBox(
        nullptr, "Remove it?", "Vellumax", sys::Buttons::yesNo, sys::Icon::question);
    EXPECT_EQ(shownText, "Remove it?");
    EXPECT_EQ(answer, sys::Answer::no);
    session->shutdown();
}

}  // namespace
