/* What xstart and xscene share: the clock, the child's CPU time and memory read from /proc, the X set-up
 * before the child starts (root's SubstructureNotify selected first, so that no MapNotify can be missed),
 * starting the child, and the WM_DELETE_WINDOW a window manager sends for Alt+F4.  Include it first. */
#ifndef XTOOLS_XSETUP_H
#define XTOOLS_XSETUP_H
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static inline double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

/* Set by cpu_ms: how long the live threads had waited on a run queue (ready but not running). */
static double runq_total;

/* CPU time of all live threads of pid (/proc/PID/task/N/schedstat), in ms; -1 when it is gone. */
static inline double cpu_ms(pid_t pid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", pid);
    DIR* d = opendir(path);
    if (!d)
        return -1;
    double total = 0;
    runq_total = 0;
    struct dirent* e;
    while ((e = readdir(d))) {
        if (e->d_name[0] == '.')
            continue;
        char p[320];
        snprintf(p, sizeof p, "/proc/%d/task/%s/schedstat", pid, e->d_name);
        FILE* f = fopen(p, "r");
        if (!f)
            continue;
        unsigned long long ns = 0, wait = 0;
        if (fscanf(f, "%llu %llu", &ns, &wait) == 2) {
            total += ns / 1e6;
            runq_total += wait / 1e6;
        }
        fclose(f);
    }
    closedir(d);
    return total;
}

/* VmRSS and VmHWM of pid in kB; -1 when they cannot be read. */
static inline void mem_kb(pid_t pid, long* rss, long* hwm)
{
    char path[64], line[256];
    *rss = *hwm = -1;
    snprintf(path, sizeof path, "/proc/%d/status", pid);
    FILE* f = fopen(path, "r");
    if (!f)
        return;
    while (fgets(line, sizeof line, f)) {
        if (!strncmp(line, "VmRSS:", 6))
            *rss = atol(line + 6);
        else if (!strncmp(line, "VmHWM:", 6))
            *hwm = atol(line + 6);
    }
    fclose(f);
}

static inline int ignore_errors(Display* d, XErrorEvent* e)
{
    (void)d;
    (void)e;
    return 0;
}

/* The display of $DISPLAY with X errors ignored (a window may go at any moment); NULL when it cannot open. */
static inline Display* open_display(void)
{
    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "cannot open display\n");
        return NULL;
    }
    XSetErrorHandler(ignore_errors);
    return dpy;
}

/* Selects SubstructureNotify on the root window before the child starts; returns the root. */
static inline Window watch_root(Display* dpy)
{
    Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);
    return root;
}

/* Forks and execs argv; the child's own output goes to stderr, so that it never mixes with the report. */
static inline pid_t start_child(Display* dpy, char** argv)
{
    pid_t pid = fork();
    if (pid == 0) {
        close(ConnectionNumber(dpy));
        dup2(2, 1);
        execvp(argv[0], argv);
        perror("execvp");
        _exit(127);
    }
    return pid;
}

/* Asks the window to close, as a window manager does for Alt+F4. */
static inline void send_delete_window(Display* dpy, Window w)
{
    XEvent ce;
    memset(&ce, 0, sizeof ce);
    ce.xclient.type = ClientMessage;
    ce.xclient.window = w;
    ce.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    ce.xclient.format = 32;
    ce.xclient.data.l[0] = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    ce.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, w, False, NoEventMask, &ce);
    XFlush(dpy);
}

#endif
