/* A library for the external-call tests. "sig_<code>" exists for every signature code of
 * up to four arguments (the units digit the result, 1 real or 2 text; the digits above it
 * arguments 1 to 4, 1 a number or 2 a text) and answers with its arguments: as text, one
 * "n<number>" or "s<text>" per argument with a comma after each; as a real, the sum of
 * each argument's number (a text's length) times its position from 1. "sum16" and "sum5"
 * take 16 and 5 numbers and answer the same sum. "RegisterCallbacks" keeps the runtime's callbacks,
 * which "post_event" uses from a thread of its own. */
#include <pthread.h>
#include <stdio.h>
#include <string.h>

/* Generates the signature functions from macros and keeps their working state in file statics.
   Each one calls Begin, passes its arguments from left to right to Number or Text, and returns
   either the running sum or the text buffer. Because that state is shared and has no lock, these
   calls must not overlap. The callback part is separate: RegisterCallbacks stores four pointers,
   and post_event later uses them through Post on a second thread. */
#define EXPORT __attribute__((visibility("default")))

/* Text results return this buffer itself, so the next call that runs Begin overwrites what an
   earlier caller was given. */
static char g_text[4096];
static double g_sum;
static int g_position;

static void Begin(void)
{
    g_text[0] = 0;
    g_sum = 0;
    g_position = 0;
}

static void Append(const char* part)
{
    /* strncat's limit leaves out the terminator, hence the 1 taken off; text that does not fit is
       cut short. */
    strncat(g_text, part, sizeof g_text - strlen(g_text) - 1);
}

/* Adds one numeric argument to both answers. The position goes up before it is used, so it counts
   from 1: 3 and then 4 give 1*3 + 2*4 = 11 and "n3,n4,". The text has %g's six significant digits,
   while the sum uses the full value. */
static void Number(double value)
{
    char part[64];
    g_sum += ++g_position * value;
    snprintf(part, sizeof part, "n%g,", value);
    Append(part);
}

/* A null text still takes up a position: it adds 0 to the sum and appears as "s(null),". */
static void Text(const char* text)
{
    g_sum += ++g_position * (double)(text ? strlen(text) : 0);
    Append("s");
    Append(text ? text : "(null)");
    Append(",");
}

/* The signature digit is pasted onto these names to pick the C type, the handler and the answer,
   so a further kind of argument would need its own TYPE_ and TAKE_ entries. */
#define TYPE_1 double
#define TYPE_2 const char*
#define TAKE_1 Number
#define TAKE_2 Text
#define RESULT_1 double
#define RESULT_2 const char*
#define ANSWER_1 g_sum
#define ANSWER_2 g_text

#define SIG0(r)                                                                                                  \
    EXPORT RESULT_##r sig_##r(void)                                                                              \
    {                                                                                                            \
        Begin();                                                                                                 \
        return ANSWER_##r;                                                                                       \
    }
#define SIG1(a, r)                                                                                               \
    EXPORT RESULT_##r sig_##a##r(TYPE_##a x1)                                                                    \
    {                                                                                                            \
        Begin();                                                                                                 \
        TAKE_##a(x1);                                                                                            \
        return ANSWER_##r;                                                                                       \
    }
/* The parameters follow call order but the name lists them in reverse, so that argument 1 is the
   tens digit. SIG2(1, 2, 1) defines sig_211, taking a number and then a text; called with 3 and
   "ab" it returns 1*3 + 2*2 = 7. */
#define SIG2(a, b, r)                                                                                            \
    EXPORT RESULT_##r sig_##b##a##r(TYPE_##a x1, TYPE_##b x2)                                                    \
    {                                                                                                            \
        Begin();                                                                                                 \
        TAKE_##a(x1);                                                                                            \
        TAKE_##b(x2);                                                                                            \
        return ANSWER_##r;                                                                                       \
    }
#define SIG3(a, b, c, r)                                                                                         \
    EXPORT RESULT_##r sig_##c##b##a##r(TYPE_##a x1, TYPE_##b x2, TYPE_##c x3)                                    \
    {                                                                                                            \
        Begin();                                                                                                 \
        TAKE_##a(x1);                                                                                            \
        TAKE_##b(x2);                                                                                            \
        TAKE_##c(x3);                                                                                            \
        return ANSWER_##r;                                                                                       \
    }
/* The same reversal with four arguments: SIG4(1, 2, 1, 2, 1) defines sig_21211, which takes
   number, text, number, text and returns a real. */
#define SIG4(a, b, c, d, r)                                                                                      \
    EXPORT RESULT_##r sig_##d##c##b##a##r(TYPE_##a x1, TYPE_##b x2, TYPE_##c x3, TYPE_##d x4)                    \
    {                                                                                                            \
        Begin();                                                                                                 \
        TAKE_##a(x1);                                                                                            \
        TAKE_##b(x2);                                                                                            \
        TAKE_##c(x3);                                                                                            \
        TAKE_##d(x4);                                                                                            \
        return ANSWER_##r;                                                                                       \
    }

#define ARITY1(r) SIG1(1, r) SIG1(2, r)
#define ARITY2(r) SIG2(1, 1, r) SIG2(1, 2, r) SIG2(2, 1, r) SIG2(2, 2, r)
/* The first argument's kind is fixed here and the other two vary, so the two uses in ARITY3 cover
   all 8 combinations. */
#define ARITY3_FROM(a, r) SIG3(a, 1, 1, r) SIG3(a, 1, 2, r) SIG3(a, 2, 1, r) SIG3(a, 2, 2, r)
#define ARITY3(r) ARITY3_FROM(1, r) ARITY3_FROM(2, r)
#define ARITY4_FROM(a, b, r) SIG4(a, b, 1, 1, r) SIG4(a, b, 1, 2, r) SIG4(a, b, 2, 1, r) SIG4(a, b, 2, 2, r)
#define ARITY4(r) ARITY4_FROM(1, 1, r) ARITY4_FROM(1, 2, r) ARITY4_FROM(2, 1, r) ARITY4_FROM(2, 2, r)
/* For one result kind this makes 1 + 2 + 4 + 8 + 16 = 31 functions. */
#define ALL(r) SIG0(r) ARITY1(r) ARITY2(r) ARITY3(r) ARITY4(r)

ALL(1)
ALL(2)

EXPORT double sum16(double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8,
                    double a9, double a10, double a11, double a12, double a13, double a14, double a15, double a16)
{
    /* Gathering the parameters in an array lets one loop number them in call order; sixteen ones
       give 1 + 2 + ... + 16 = 136. */
    const double all[16] = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16};
    Begin();
    for (int i = 0; i < 16; i++) Number(all[i]);
    return g_sum;
}

EXPORT double sum5(double a1, double a2, double a3, double a4, double a5)
{
    /* The zeros fill positions 6 to 16 and add nothing, so five ones give 15. */
    return sum16(a1, a2, a3, a4, a5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

/* Gives callers a text result that is a null pointer rather than an empty string. */
EXPORT const char* null_text(void) { return NULL; }

/* How often it has been called, this call included. */
static int g_ticks;
/* Begin does not reset this count, so it runs on across calls to the other functions. */
EXPORT double tick(void) { return ++g_ticks; }

/* Writes over its text argument, as a library may: the caller's string must not change. */
EXPORT double scribble(char* text)
{
    size_t length = strlen(text);
    /* The terminator is left in place, so "abc" becomes "###" and 3 is returned. The argument must
       be writable and not null. */
    memset(text, '#', length);
    return (double)length;
}

typedef void (*PostEvent)(int map, int subtype);
/* After the count, each entry is passed as a key, a number and a text, as the call in Post shows. */
typedef int (*CreateMap)(int count, ...);
typedef int (*AddReal)(int map, const char* key, double value);
typedef int (*AddText)(int map, const char* key, const char* text);

static PostEvent g_post;
static CreateMap g_create;
static AddReal g_addReal;
static AddText g_addText;
static int g_registrations;

/* A later call replaces all four pointers, and the result is the number of registrations so far. */
EXPORT double RegisterCallbacks(void* post, void* create, void* addReal, void* addText)
{
    g_post = (PostEvent)post;
    g_create = (CreateMap)create;
    g_addReal = (AddReal)addReal;
    g_addText = (AddText)addText;
    return ++g_registrations;
}

EXPORT double registrations(void) { return g_registrations; }

/* A thread's start function takes a single pointer, so both values travel in one struct. */
struct Posting {
    double value;
    int subtype;
};

static void* Post(void* argument)
{
    const struct Posting* posting = argument;
    /* The number must be written 0.0: a variadic call would pass a plain 0 as an int. */
    int map = g_create(1, "from", 0.0, "qvtestext");
    g_addReal(map, "value", posting->value);
    g_addText(map, "kind", "posted");
    /* The map is posted last, once both of its other entries are in. */
    g_post(map, posting->subtype);
    return NULL;
}

/* Posts {"from", "value", "kind"} as an event of the subtype from a thread of its own,
 * which it waits for; 0 without the callbacks. */
EXPORT double post_event(double value, double subtype)
{
    /* The cast drops any fraction, so a subtype of 70.9 becomes 70. */
    struct Posting posting = {value, (int)subtype};
    pthread_t thread;
    /* The four pointers are stored together, so g_post alone shows whether registration has
       happened. A thread that cannot be started also gives 0. */
    if (!g_post || pthread_create(&thread, NULL, Post, &posting) != 0) return 0;
    /* The thread reads posting from this stack frame, so the function must not return before it
       ends. */
    pthread_join(thread, NULL);
    return 1;
}
