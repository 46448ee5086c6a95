// quorvane-desktop: the windowed program.
#include "app/startup.h"

int main() { return qv::start_routine(qv::app_main); }
