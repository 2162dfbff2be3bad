#pragma once

// A small window of the forms library's own, with a combo box whose
// OnChange records ItemIndex, a button whose handler throws what a test
// asks, and a label; shown, with message boxes recorded.

#include "framework/forms/Application.h"
#include "framework/forms/Forms.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// The window as a table, a control a row: kept as written.
// clang-format off
inline const FormDefinition testDefinition{
    .name = "TestForm",
    .width = 300,
    .height = 200,
    .caption = "Próba",
    .font = {.name = "MS Sans Serif", .height = -11},
    .controls = {
        {.name = "Kind", .type = ControlClass::TComboBox, .left = 8, .top = 8, .width = 120, .height = 21,
         .tabOrder = 0, .text = "Kör", .items = {"Kör", "Négyzet", "Ötszög"}, .itemIndex = 0,
         .onChange = "kindChanged"},
        {.name = "Throw", .type = ControlClass::TButton, .left = 8, .top = 40, .width = 80, .height = 25,
         .tabOrder = 1, .caption = "Hiba", .onClick = "throwSomething"},
        {.name = "Caption", .type = ControlClass::TLabel, .left = 8, .top = 80, .width = 10, .height = 13,
         .caption = "x"},
    },
};
// clang-format on

class TestForm : public TForm {
public:
    explicit TestForm(TComponent* owner)
        : TForm(owner, testDefinition,
                {{"kindChanged",
                  [this](TObject* sender) { changes.push_back(dynamic_cast<TComboBox*>(sender)->ItemIndex); }},
                 {"throwSomething", [this](TObject*) { throwNext(); }}})
    {}

    TComboBox* Kind = FindComponent<TComboBox>("Kind");
    TButton* Throw = FindComponent<TButton>("Throw");
    TLabel* Caption = FindComponent<TLabel>("Caption");

    std::vector<int> changes; // ItemIndex as each OnChange saw it
    std::function<void()> throwNext = [] {};
};

class FormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application->CreateForm(form);
        form->Show();
    }
    void TearDown() override { delete form; }

    TestForm* form = nullptr;
    MessageBoxRecorder messages;
};
