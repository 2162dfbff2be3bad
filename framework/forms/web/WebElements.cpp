/*
 * Finds elements through the peer's web interface; a form's container is its client area, so the
 * framed box is its parent.
 */
#include "framework/forms/web/WebElements.h"

#include "framework/forms/Controls.h"
#include "framework/forms/Forms.h"
#include "framework/forms/web/WebPeers.h"

emscripten::val elementOf(const TControl& control)
{
    return dynamic_cast<forms::backend::WebElementHolder&>(control.peer()).namedElement();
}

emscripten::val elementOf(const TForm& form)
{
    return dynamic_cast<forms::backend::WebContainer&>(form.peer()).containerElement()["parentElement"];
}
