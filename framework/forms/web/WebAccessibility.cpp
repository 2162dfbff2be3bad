/*
 * Writes ARIA roles, names and ids directly onto page elements and keeps no state between calls. A
 * combo box is marked while it is built and linked once its name is known. Linking gives the list
 * its id, and the options' ids derive from that, so a refilled list needs nameOptions again.
 */
#include "framework/forms/web/WebAccessibility.h"

#include "framework/forms/web/WebPeers.h"
#include "framework/forms/web/WebText.h"

using emscripten::val;

namespace forms::backend {

void setAccessibleLabel(val& element, const std::string& name)
{
    if (name.empty())
        element.call<void>("removeAttribute", val("aria-label"));
    else
        element.call<void>("setAttribute", val("aria-label"), toPage(name));
}

void setLiveRegion(val& label, bool polite)
{
    // The status role implies a polite aria-live, so no second attribute is set.
    if (polite)
        label.call<void>("setAttribute", val("role"), val("status"));
    else
        label.call<void>("removeAttribute", val("role"));
}

val makeLabelOf(val label, const val& target)
{
    // An element that is already a label is kept, so naming another target only changes the link.
    if (label["tagName"].as<std::string>() != "LABEL") {
        label = pageForms().call<val>("retag", label, val("label"));
        label.call<void>("removeAttribute", val("role"));
    }
    // The id is copied as it stands now, so the target must have its name before this call.
    label.set("htmlFor", target["id"]);
    return label;
}

void markComboBox(val& input, val& arrow, val& listbox)
{
    input.call<void>("setAttribute", val("role"), val("combobox"));
    input.call<void>("setAttribute", val("aria-autocomplete"), val("none"));
    input.call<void>("setAttribute", val("aria-expanded"), val("false"));
    // In the programs' language, as the rest of the window.
    arrow.call<void>("setAttribute", val("aria-label"), toPage("Lista megnyitása"));
    arrow.call<void>("setAttribute", val("aria-expanded"), val("false"));
    listbox.call<void>("setAttribute", val("role"), val("listbox"));
}

void markOption(val& option)
{
    option.call<void>("setAttribute", val("role"), val("option"));
    option.call<void>("setAttribute", val("aria-selected"), val("false"));
}

void linkComboBox(const std::string& name, val& input, val& arrow, val& listbox)
{
    const std::string list = name + "-list";
    listbox.set("id", toPage(list));
    input.call<void>("setAttribute", val("aria-controls"), toPage(list));
    arrow.call<void>("setAttribute", val("aria-controls"), toPage(list));
    // Options filled in before the list had its id get their final ids here.
    nameOptions(listbox);
}

void nameOptions(val& listbox)
{
    // Read back from the element, so the list's id must be set first: under "box-list" the third
    // option becomes "box-list-2".
    const std::string list = fromPage(listbox["id"]);
    val options = listbox["children"];
    const int count = options["length"].as<int>();
    for (int i = 0; i < count; ++i)
        options[i].set("id", toPage(list + "-" + std::to_string(i)));
}

void nameWindow(val& window, const std::string& caption, const std::string& programName)
{
    window.call<void>("setAttribute", val("aria-label"), toPage(caption + " \u2013 " + programName));
}

} // namespace forms::backend
