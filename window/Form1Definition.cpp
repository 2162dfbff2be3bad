#include "window/Form1Definition.h"

#include "window/ProgramIcon.h"

using enum ControlClass;

// The window as a table, a control a row: kept as written.
// clang-format off
const FormDefinition Form1Definition{
    .name = "Form1",
    .left = 192,
    .top = 124,
    .width = 455,
    .height = 480,
    .caption = "Form1",
    .font = {.name = "MS Sans Serif", .height = -11},
    .onCreate = "FormCreate",
    .controls = {
        {.name = "Label1", .type = TLabel, .left = 16, .top = 48, .width = 85, .height = 13,
         .caption = "Az a oldal hossza:", .focusControl = "Edit1"},
        {.name = "Label2", .type = TLabel, .left = 16, .top = 80, .width = 80, .height = 13,
         .caption = "A b oldal hossza:", .focusControl = "Edit2"},
        {.name = "Label3", .type = TLabel, .left = 16, .top = 112, .width = 29, .height = 13,
         .caption = "Index:", .focusControl = "ComboBox2"},
        {.name = "ComboBox1", .type = TComboBox, .left = 16, .top = 16, .width = 153, .height = 21,
         .tabOrder = 0, .text = "Négyzet", .items = {"Kör", "Négyzet"}, .itemIndex = -1,
         .onChange = "hideElements", .accessibleName = "Alakzat fajtája"},
        {.name = "Edit1", .type = TEdit, .left = 120, .top = 48, .width = 49, .height = 21, .tabOrder = 1},
        {.name = "Edit2", .type = TEdit, .left = 120, .top = 80, .width = 49, .height = 21, .tabOrder = 2},
        {.name = "Button1", .type = TButton, .left = 24, .top = 152, .width = 129, .height = 25, .tabOrder = 3,
         .caption = "Új felvétele", .onClick = "Button1Click"},
        {.name = "ComboBox2", .type = TComboBox, .left = 120, .top = 112, .width = 49, .height = 21,
         .tabOrder = 4, .text = "1", .items = {"1", "2", "3", "4", "5"}, .itemIndex = 0},
        {.name = "GroupBox1", .type = TGroupBox, .left = 16, .top = 200, .width = 409, .height = 225,
         .tabOrder = 5, .caption = "Megtekintés:",
         .controls = {
             {.name = "Label4", .type = TLabel, .left = 16, .top = 24, .width = 29, .height = 13,
              .caption = "Index:", .focusControl = "ComboBox3"},
             {.name = "Label5", .type = TLabel, .left = 16, .top = 64, .width = 297, .height = 137,
              .autoSize = false, .wordWrap = true, .announcesChanges = true},
             {.name = "ComboBox3", .type = TComboBox, .left = 56, .top = 24, .width = 49, .height = 21,
              .tabOrder = 0, .text = "1", .items = {"1", "2", "3", "4", "5"}, .itemIndex = 0},
             {.name = "Button2", .type = TButton, .left = 120, .top = 24, .width = 75, .height = 25,
              .tabOrder = 1, .caption = "Listázás", .onClick = "Button2Click"},
         }},
    },
    .icon = {.svg = programIcon, .pictures = programIconPictures},
};
// clang-format on
