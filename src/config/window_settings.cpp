/*
 * Builds the settings of the main window and turns any window settings into JSON.
 * main_window_settings changes only what differs from the defaults of the struct;
 * window_settings_json then writes every setting, unset ones included, so a reader finds the same
 * keys each time. The small helpers translate enumerations, colours and optional values into the
 * forms used there.
 */
#include "config/window_settings.h"

namespace qv {

namespace {

// Keeps the key present with null when the value is absent. It suits types the JSON library
// converts by itself; enumerations and colours have their own helpers.
template <typename T>
nlohmann::ordered_json optional_json(const std::optional<T>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

// Gives an array of four numbers in the order red, green, blue, alpha, not an object; opaque black
// is [0,0,0,255].
nlohmann::ordered_json rgba_json(const Rgba& c) { return {c.red, c.green, c.blue, c.alpha}; }

const char* theme_text(Theme theme) { return theme == Theme::Light ? "light" : "dark"; }

// The switch has no default, so a compiler can warn when a new style is not handled. The return
// after it serves only a value outside the enumeration.
const char* title_bar_style_text(TitleBarStyle style) {
  switch (style) {
    case TitleBarStyle::Visible:
      return "visible";
    case TitleBarStyle::Transparent:
      return "transparent";
    case TitleBarStyle::Overlay:
      return "overlay";
  }
  return "visible";
}

// Built like title_bar_style_text; a value outside the enumeration reads as "disabled".
const char* throttling_text(BackgroundThrottling policy) {
  switch (policy) {
    case BackgroundThrottling::Disabled:
      return "disabled";
    case BackgroundThrottling::Suspend:
      return "suspend";
    case BackgroundThrottling::Throttle:
      return "throttle";
  }
  return "disabled";
}

}  // namespace

// Settings not named here keep the defaults of WindowSettings, for example resizable and visible
// stay true. An empty title is passed on as it is.
WindowSettings main_window_settings(std::string title) {
  WindowSettings settings;
  settings.label = MAIN_WINDOW_LABEL;
  settings.url = WindowUrl{WindowUrl::Kind::App, "index.html"};
  settings.title = std::move(title);
  settings.width = 1280;
  settings.height = 840;
  // The minimum width equals the starting width, so the window can grow wider but not narrower,
  // while its height can shrink by 20 pixels.
  settings.min_width = 1280;
  settings.min_height = 820;
  settings.center = true;
  settings.decorations = false;
  // The page takes dropped files itself.
  settings.drag_drop_enabled = false;
  return settings;
}

nlohmann::ordered_json window_settings_json(const WindowSettings& s) {
  using J = nlohmann::ordered_json;
  // An ordered_json object keeps its keys in the order of insertion, so the order of the
  // assignments below is the order of the output. Moving a line changes the text produced.
  J out = J::object();
  out["label"] = s.label;
  out["create"] = s.create;
  // A braced pair that starts with a string becomes an object member, so the main window gives
  // {"app":"index.html"}. The key carries the kind of address.
  out["url"] =
      s.url.kind == WindowUrl::Kind::App ? J{{"app", s.url.value}} : J{{"external", s.url.value}};
  out["userAgent"] = optional_json(s.user_agent);
  out["dragDropEnabled"] = s.drag_drop_enabled;
  out["center"] = s.center;
  out["x"] = optional_json(s.x);
  out["y"] = optional_json(s.y);
  out["width"] = s.width;
  out["height"] = s.height;
  out["minWidth"] = optional_json(s.min_width);
  out["minHeight"] = optional_json(s.min_height);
  out["maxWidth"] = optional_json(s.max_width);
  out["maxHeight"] = optional_json(s.max_height);
  // Three outcomes: null when unset, true or false when the variant holds a bool, otherwise an
  // object with the margin. An explicit false is therefore kept apart from unset.
  if (!s.prevent_overflow) {
    out["preventOverflow"] = nullptr;
  } else if (const bool* on = std::get_if<bool>(&*s.prevent_overflow)) {
    out["preventOverflow"] = *on;
  } else {
    // Cannot throw here: the bool alternative was ruled out above, which leaves only the size.
    const auto& margin = std::get<LogicalSize>(*s.prevent_overflow);
    out["preventOverflow"] = J{{"width", margin.width}, {"height", margin.height}};
  }
  out["resizable"] = s.resizable;
  out["maximizable"] = s.maximizable;
  out["minimizable"] = s.minimizable;
  out["closable"] = s.closable;
  out["title"] = s.title;
  out["fullscreen"] = s.fullscreen;
  out["focus"] = s.focus;
  out["focusable"] = s.focusable;
  out["transparent"] = s.transparent;
  out["maximized"] = s.maximized;
  out["visible"] = s.visible;
  out["decorations"] = s.decorations;
  out["alwaysOnBottom"] = s.always_on_bottom;
  out["alwaysOnTop"] = s.always_on_top;
  out["visibleOnAllWorkspaces"] = s.visible_on_all_workspaces;
  out["contentProtected"] = s.content_protected;
  out["skipTaskbar"] = s.skip_taskbar;
  out["windowClassname"] = optional_json(s.window_classname);
  // Both branches are wrapped in J because the conditional operator needs one common type for text
  // and null.
  out["theme"] = s.theme ? J(theme_text(*s.theme)) : J(nullptr);
  out["titleBarStyle"] = title_bar_style_text(s.title_bar_style);
  out["trafficLightPosition"] = s.traffic_light_position ? J{{"x", s.traffic_light_position->x},
                                                             {"y", s.traffic_light_position->y}}
                                                         : J(nullptr);
  out["hiddenTitle"] = s.hidden_title;
  out["acceptFirstMouse"] = s.accept_first_mouse;
  out["tabbingIdentifier"] = optional_json(s.tabbing_identifier);
  out["additionalBrowserArgs"] = optional_json(s.additional_browser_args);
  out["shadow"] = s.shadow;
  // Absent effects give null as a whole. When present, all four inner keys are written, and an
  // empty effects list becomes an empty array.
  if (s.window_effects) {
    const auto& e = *s.window_effects;
    out["windowEffects"] = J{{"effects", e.effects},
                             {"state", optional_json(e.state)},
                             {"radius", optional_json(e.radius)},
                             {"color", e.color ? rgba_json(*e.color) : J(nullptr)}};
  } else {
    out["windowEffects"] = nullptr;
  }
  out["incognito"] = s.incognito;
  out["parent"] = optional_json(s.parent);
  out["proxyUrl"] = optional_json(s.proxy_url);
  out["zoomHotkeysEnabled"] = s.zoom_hotkeys_enabled;
  out["browserExtensionsEnabled"] = s.browser_extensions_enabled;
  out["useHttpsScheme"] = s.use_https_scheme;
  out["devtools"] = optional_json(s.devtools);
  out["backgroundColor"] = s.background_color ? rgba_json(*s.background_color) : J(nullptr);
  out["backgroundThrottling"] =
      s.background_throttling ? J(throttling_text(*s.background_throttling)) : J(nullptr);
  out["javascriptDisabled"] = s.javascript_disabled;
  out["allowLinkPreview"] = s.allow_link_preview;
  out["disableInputAccessoryView"] = s.disable_input_accessory_view;
  out["dataDirectory"] = s.data_directory ? J(s.data_directory->string()) : J(nullptr);
  // Written as an array of sixteen numbers when set.
  out["dataStoreIdentifier"] = optional_json(s.data_store_identifier);
  out["scrollBarStyle"] =
      s.scroll_bar_style == ScrollBarStyle::Default ? "default" : "fluentOverlay";
  out["activityName"] = optional_json(s.activity_name);
  out["createdByActivityName"] = optional_json(s.created_by_activity_name);
  out["requestedBySceneIdentifier"] = optional_json(s.requested_by_scene_identifier);
  out["generalAutofillEnabled"] = s.general_autofill_enabled;
  return out;
}

}  // namespace qv
