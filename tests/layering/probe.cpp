// One include, compiled with the include roots of the library the probe stands for.
#include PROBE_HEADER
