#pragma once

#include "framework/forms/Component.h"

#include <exception>
#include <functional>
#include <string>

class TForm;

// The program's application object: it starts the toolkit, owns the forms,
// runs the event loop and reports errors that no handler catches.
class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // Starts the toolkit. The command line is not passed on: the programs
    // take no arguments and the toolkit must not read any either.
    void Initialize();

    // Creates a form of class T, owned by the application, sets reference to
    // it and then runs its OnCreate. The first form created is the main form.
    template <class T>
    void CreateForm(T*& reference)
    {
        Initialize();
        auto form = new T(this);
        reference = form;
        if (!MainForm) {
            MainForm = form;
            mainFormComponent_ = form;
            showMainForm_ = [form] { form->Show(); };
        }
        runHandler([form] { form->DoCreate(); });
    }

    // Shows the main form and processes events until it is closed.
    void Run();

    // The standard error report: a modal box with the error's message, a
    // full stop added where the message lacks one, the title as caption,
    // an error icon and OK.
    void ShowException(const std::exception& error);

    // Runs an event handler. Whatever it throws ends there, in the standard
    // error report: exceptions must not cross the toolkit's event loop.
    void runHandler(const std::function<void()>& handler) noexcept;

    // Whether the event loop or an event handler is running.
    bool running() const { return runningDepth_ > 0; }

    // Closes the forms and stops the toolkit; Run ends with it. It must come
    // before the program's static objects go, the toolkit's among them.
    void shutDown();

    // The caption of message boxes; by default the program's file name.
    std::string Title;
    TForm* MainForm = nullptr;

protected:
    void ComponentRemoved(TComponent* component) override;

private:
    // The main form as what it is to the application: a component to show.
    TComponent* mainFormComponent_ = nullptr;
    std::function<void()> showMainForm_;
    int runningDepth_ = 0;
};

extern TApplication* const Application;

// The message as the standard error report shows it.
std::string errorReportText(const std::string& message);
