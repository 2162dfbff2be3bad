#!/usr/bin/python3
"""The browser WebKitWebDriver drives when a session sets what MiniBrowser
cannot: WebKitGTK's web view under automation, as MiniBrowser --automation
makes it, with the user's settings applied to every view the driver opens.

  webkit_browser.py --automation --settings JSON

JSON holds WebKitSettings properties by name ("zoom-text-only",
"default-font-size", ...) and "zoom-level", the view's zoom (Ctrl++ in a
browser): with zoom-text-only, the text zoom a user sets.
"""

import json
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import Gtk, WebKit2  # noqa: E402

NAME = "alakzat-webkit"


def main():
    settings = {}
    for argument in sys.argv[1:]:
        if argument.startswith("--settings="):
            settings = json.loads(argument.partition("=")[2])
    zoom = settings.pop("zoom-level", 1.0)
    context = WebKit2.WebContext(website_data_manager=WebKit2.WebsiteDataManager.new_ephemeral())
    context.set_automation_allowed(True)
    windows = []

    def create_view(session):
        view = WebKit2.WebView(web_context=context, is_controlled_by_automation=True)
        view_settings = view.get_settings()
        for name, value in settings.items():
            view_settings.set_property(name, value)
        view.set_zoom_level(zoom)
        window = Gtk.Window()
        window.set_default_size(800, 800)
        window.add(view)
        view.connect("close", lambda *_: window.destroy())
        window.connect("destroy", lambda *_: windows.remove(window) or windows or Gtk.main_quit())
        windows.append(window)
        window.show_all()
        return view

    def started(_context, session):
        info = WebKit2.ApplicationInfo()
        info.set_name(NAME)
        info.set_version(WebKit2.get_major_version(), WebKit2.get_minor_version(), WebKit2.get_micro_version())
        session.set_application_info(info)
        session.connect("create-web-view", create_view)

    context.connect("automation-started", started)
    Gtk.main()


if __name__ == "__main__":
    main()
