#pragma once
// A form with its pages, tabs and elements, with the tables reset for every test; the element
// model's errors are collected in errors.
#include "common/PagesHostStandIn.h"
#include "pages/DesignTables.h"
#include "pages/PagesAndTabs.h"
#include "platform/MessageBoxes.h"
#include "platform/TabStrip.h"

#include <QLineEdit>
#include <QStackedWidget>
#include <gtest/gtest.h>
#include <memory>

struct PagesFixture : ::testing::Test {
    platform::ScriptedMessageBoxes boxes;
    TMainWindowState state;
    TPagesHostStandIn host;
    QWidget form;
    std::unique_ptr<TPagesAndTabs> pages;

    void SetUp() override
    {
        form.resize(900, 700);
        pages = host.makePages(form, state);
        pages->ntbNotebook->setGeometry(30, 30, 800, 560);
        pages->AdvTabSet->setGeometry(64, 640, 700, 30);
    }

    TElementModel& elements() { return pages->elements(); }
    TTextFieldControl* field(int page, int number) { return elements().getTextFieldIfMissingCreate(page, number); }
    QLineEdit* description(int page, int number) { return elements().getDescriptionLineIfMissingCreate(page, number); }
    QLineEdit* title(int page) { return elements().getTitleLineOfPageIfMissingCreate(page); }
};
