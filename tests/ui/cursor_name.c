/* Prints the name of the pointer's shape as the X server has it (the name
   a client gave the cursor it set, through XFixes), for the display tests. */
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <stdio.h>

int main(void) {
    Display* display = XOpenDisplay(NULL);
    int events = 0, errors = 0;
    if (!display || !XFixesQueryExtension(display, &events, &errors)) {
        fprintf(stderr, "no display with the XFixes extension\n");
        return 2;
    }
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (!image) {
        fprintf(stderr, "the server gave no cursor\n");
        return 3;
    }
    printf("%s\n", image->name ? image->name : "");
    XFree(image);
    XCloseDisplay(display);
    return 0;
}
