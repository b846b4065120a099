// Printing through GTK's print operation: the desktop's print dialog (its
// printers, "Print to File" writing a PDF, page set-up), the job's pages
// drawn through the project's graphics context on the printer's cairo
// context, the dialog and the job run in the main run loop.
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Screen/GtkScreenPresenter.h"

namespace platform {

namespace {

// Takes a print job from the dialog to a yes or no for the caller. runPrintOperation checks the
// job, sets up the GTK operation, connects the handlers and waits. One PrintRun on its stack is
// handed to each handler as data: createOptions shows the options, applyOptions writes the choices
// back before drawPage paints the pages, and finished stores the result and sets done to end the
// wait. Drawing errors and GTK's own errors meet in error, which decides the return value together
// with result.
struct PrintRun {
    const PrintJob* job = nullptr;
    bool done = false;
    GtkPrintOperationResult result = GTK_PRINT_OPERATION_RESULT_ERROR;
    std::string error;
};

// Where the job's drawing goes on the paper (in the context's units): its
// origin and scale.
struct Placement {
    double x = 0, y = 0, scale = 1;
};

// Example with content: a 600 by 800 context at a dialog scale of 50% counts as 1200 by 1600.
// Content of 1500 by 1000 gets the scale min(1, 0.8, 1.6) = 0.8, so x = (1200 - 1200) / 2 = 0 and
// y = (1600 - 800) / 2 = 400.
Placement placementOf(GtkPrintOperation* operation, const PrintJob& job, double width, double height) {
    if (!(job.contentWidth > 0 && job.contentHeight > 0)) {
        // The page as the job sized it, scaled into the paper the user chose.
        return {0, 0, std::min(width / job.pageWidth, height / job.pageHeight)};
    }
    // GTK scales the context by the dialog's scale itself: the paper is
    // larger by as much in the context's units.
    GtkPrintSettings* settings = gtk_print_operation_get_print_settings(operation);
    // The setting is a percentage, so 80 becomes 0.8; without settings the scale counts as 1. The
    // next line divides by it only when it is above zero.
    const double chosen = settings ? gtk_print_settings_get_scale(settings) / 100 : 1;
    const double paperWidth = chosen > 0 ? width / chosen : width, paperHeight = chosen > 0 ? height / chosen : height;
    Placement placed;
    // The 1.0 keeps small content at its own size; only content larger than the paper is shrunk.
    placed.scale = std::min({1.0, paperWidth / job.contentWidth, paperHeight / job.contentHeight});
    placed.x = (paperWidth - job.contentWidth * placed.scale) / 2;
    placed.y = (paperHeight - job.contentHeight * placed.scale) / 2;
    return placed;
}

// GTK calls this once for each page, counting from 0, and the job's drawPage gets the same number.
void drawPage(GtkPrintOperation* operation, GtkPrintContext* context, int page, gpointer data) {
    auto* run = static_cast<PrintRun*>(data);
    const PrintJob& job = *run->job;
    cairo_t* cr = gtk_print_context_get_cairo_context(context);
    const double width = gtk_print_context_get_width(context), height = gtk_print_context_get_height(context);
    const Placement placed = placementOf(operation, job, width, height);
    // Written as a negation so that a NaN scale is turned away too. A zero or endless scale would
    // leave cairo with a matrix it cannot invert, and the context in an error state.
    if (!(placed.scale > 0) || !std::isfinite(placed.scale)) return;
    const bool content = job.contentWidth > 0 && job.contentHeight > 0;
    cairo_save(cr);
    cairo_translate(cr, placed.x, placed.y);
    cairo_scale(cr, placed.scale, placed.scale);
    // The page's context lives only inside this block, so it is gone before cairo_restore undoes
    // the translation and scale it drew under.
    if (std::unique_ptr<GraphicsContext> page_ = GraphicsContext::createOnCairoPage(
            cr, content ? job.contentWidth : job.pageWidth, content ? job.contentHeight : job.pageHeight)) {
        if (job.drawPage) job.drawPage(*page_, page);
        // Only the first failing page's text is kept; later pages are still drawn.
        if (!page_->isValid() && run->error.empty()) run->error = page_->statusText();
    }
    cairo_restore(cr);
}

void finished(GtkPrintOperation* operation, GtkPrintOperationResult result, gpointer data) {
    auto* run = static_cast<PrintRun*>(data);
    run->result = result;
    // GTK's message replaces one left by a page. It is copied, since the GError owns its text.
    if (result == GTK_PRINT_OPERATION_RESULT_ERROR) {
        GError* problem = nullptr;
        gtk_print_operation_get_error(operation, &problem);
        if (problem) {
            run->error = problem->message;
            g_error_free(problem);
        }
    }
    // Set last, because runModal waits on this flag and the result and error are read after it.
    run->done = true;
}

// The job's options as check boxes on a tab of the dialog.
GObject* createOptions(GtkPrintOperation*, gpointer data) {
    const PrintJob& job = *static_cast<PrintRun*>(data)->job;
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    for (int side : {0, 1}) (side ? gtk_widget_set_margin_end : gtk_widget_set_margin_start)(box, 12);
    gtk_widget_set_margin_top(box, 12);
    for (const PrintJob::Option& option : job.options) {
        GtkWidget* check = gtk_check_button_new_with_label(option.title.c_str());
        gtk_check_button_set_active(GTK_CHECK_BUTTON(check), option.on);
        gtk_box_append(GTK_BOX(box), check);
    }
    return G_OBJECT(box);
}

// Boxes and options are matched by position: createOptions appends one box per option in order, so
// the box's children must stay in that order with nothing put between them.
void applyOptions(GtkPrintOperation*, GtkWidget* box, gpointer data) {
    const PrintJob& job = *static_cast<PrintRun*>(data)->job;
    size_t i = 0;
    for (GtkWidget* check = gtk_widget_get_first_child(box); check && i < job.options.size();
         check = gtk_widget_get_next_sibling(check), ++i)
        if (GTK_IS_CHECK_BUTTON(check) && job.options[i].set)
            job.options[i].set(gtk_check_button_get_active(GTK_CHECK_BUTTON(check)));
}

}  // namespace

bool GtkScreenPresenter::runPrintOperation(Window* parent, const PrintJob& job, bool* cancelled, std::string* error) {
    if (cancelled) *cancelled = false;
    // The negated tests also refuse NaN. placementOf divides by the page's sides and relies on
    // this check.
    if (job.pages < 1 || !(job.pageWidth > 0) || !(job.pageHeight > 0)) {
        if (error) *error = "There is nothing to print.";
        return false;
    }
    GtkPrintOperation* operation = gtk_print_operation_new();
    gtk_print_operation_set_job_name(operation, job.title.c_str());
    gtk_print_operation_set_n_pages(operation, job.pages);
    gtk_print_operation_set_allow_async(operation, TRUE);
    gtk_print_operation_set_embed_page_setup(operation, TRUE);
    // The paper the page asks for, without margins; the user may choose another.
    GtkPageSetup* setup = gtk_page_setup_new();
    GtkPaperSize* paper = gtk_paper_size_new_custom("ambrel-page", job.title.c_str(), job.pageWidth, job.pageHeight,
                                                    GTK_UNIT_POINTS);
    gtk_page_setup_set_paper_size(setup, paper);
    for (auto set : {gtk_page_setup_set_top_margin, gtk_page_setup_set_bottom_margin, gtk_page_setup_set_left_margin,
                     gtk_page_setup_set_right_margin})
        set(setup, 0, GTK_UNIT_POINTS);
    gtk_print_operation_set_default_page_setup(operation, setup);
    // The set-up keeps its own copy of the paper and the operation its own reference to the
    // set-up, so both are let go here.
    gtk_paper_size_free(paper);
    g_object_unref(setup);
    PrintRun run;
    run.job = &job;
    g_signal_connect(operation, "draw-page", G_CALLBACK(drawPage), &run);
    g_signal_connect(operation, "done", G_CALLBACK(finished), &run);
    if (!job.options.empty()) {
        gtk_print_operation_set_custom_tab_label(operation, job.optionsTab.c_str());
        g_signal_connect(operation, "create-custom-widget", G_CALLBACK(createOptions), &run);
        g_signal_connect(operation, "custom-widget-apply", G_CALLBACK(applyOptions), &run);
    }
    // Noted before the dialog opens and given to keysBackAfter once the run is over, whatever its
    // outcome.
    const PanelKeysAt keys = panelKeysAt(parent);
    GtkWidget* owner = parentWidget(parent);
    GError* problem = nullptr;
    const GtkPrintOperationResult started = gtk_print_operation_run(
        operation, GTK_PRINT_OPERATION_ACTION_PRINT_DIALOG, owner ? GTK_WINDOW(owner) : nullptr, &problem);
    // Since async is allowed, GTK may return while the job is still going; the real result then
    // comes through finished. Otherwise the returned value is the result.
    if (started == GTK_PRINT_OPERATION_RESULT_IN_PROGRESS) {
        runModal(run.done);
    } else {
        run.result = started;
        if (problem) run.error = problem->message;
    }
    if (problem) g_error_free(problem);
    // The handlers point at run on this stack, so they are cut off before it goes, even if
    // something else still holds the operation.
    g_signal_handlers_disconnect_by_data(operation, &run);
    g_object_unref(operation);
    keysBackAfter(keys);
    // Cancelling counts as success with the flag set, and is tested first, so an error noted by a
    // page is not reported then.
    if (run.result == GTK_PRINT_OPERATION_RESULT_CANCEL) {
        if (cancelled) *cancelled = true;
        return true;
    }
    // A page that failed to draw makes the whole run fail, even when GTK itself reports success.
    if (run.result == GTK_PRINT_OPERATION_RESULT_ERROR || !run.error.empty()) {
        if (error) *error = run.error.empty() ? "The printer did not take the job." : run.error;
        return false;
    }
    return true;
}

}  // namespace platform
