/* The program the tests of execute_program start. It writes its working folder and each
   argument it was given, one a line between brackets, to the file QV_RECORD names, and
   last the time it ended on the monotonic clock. It ends a tenth of a second after it
   started, or with QV_HOLD once that file exists (ten seconds at most). */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    const char* record = getenv("QV_RECORD");
    const char* hold = getenv("QV_HOLD");
    FILE* out = record ? fopen(record, "w") : NULL;
    if (!out) return 2;
    char folder[4096];
    fprintf(out, "cwd [%s]\n", getcwd(folder, sizeof folder) ? folder : "");
    for (int i = 1; i < argc; i++) fprintf(out, "[%s]\n", argv[i]);
    fflush(out);
    const struct timespec tick = {0, 10 * 1000 * 1000};
    for (int i = 0; i < (hold ? 1000 : 10) && !(hold && access(hold, F_OK) == 0); i++) nanosleep(&tick, NULL);
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    fprintf(out, "ended %lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    fclose(out);
    return 0;
}
