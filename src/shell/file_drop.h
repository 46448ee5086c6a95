#pragma once
// Files dropped on the window, handed to the page as File objects, as a browser hands them.
//
// WebKitGTK passes the dropped files' names on only to its own drop actions (a file input takes
// them); the page's drop event sees a list of file: addresses it may not read and no files. So
// the shell keeps the local paths of the drag's URI list and, as the drop begins and before WebKit
// delivers it, gives the page the files' contents: the drop event that follows carries them in
// its dataTransfer.

#include <chrono>
#include <string>
#include <vector>

typedef struct _WebKitWebView WebKitWebView;

namespace qv {

struct DroppedFile {
  std::string name;  // the file's own name, UTF-8
  std::string type;  // its MIME type, empty when unknown
  std::chrono::milliseconds last_modified{0};
  std::string bytes;
};

// The script that gives the next drop event of the page's window these files. One that a drop
// never follows is gone at the next drag's dragenter.
std::string dropped_files_script(const std::vector<DroppedFile>& files);

// From now on, files dropped on the view reach the page.
void give_dropped_files_to_page(WebKitWebView* view);

}  // namespace qv
