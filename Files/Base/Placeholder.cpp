// Defines one global int, zero at program start, nothing more.
int qv_placeholder;
