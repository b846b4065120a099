#pragma once
// The entries of a document's graph list: graphs and the markers that open
// and close a group of graphs. Every entry answers the same questions, so the
// document walks its list without asking what each entry is; only graphs
// draw in a canvas.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/PropertyList/PropertyList.h"

class DataDocumentDrawing;
class KRDocumentLink;

class DataDocumentDrawingProtocol {
public:
    virtual ~DataDocumentDrawingProtocol() = default;
    virtual bool drawsInCanvas() const { return false; }
    virtual int64_t serialNumber() const = 0;
    virtual bool flagged() const { return false; }
    // Group markers: "Group Open" or "Group Close"; graphs answer "XY".
    virtual std::string entryType() const = 0;
    // The stored form; graphs answer their content ("Type" "XY", "Name",
    // "Flagged", "Commands" and whatever else they carry). The commands of a
    // graph that draws are its own; other keys are kept as read.
    virtual platform::PropertyList propertyList(bool saveSerialNumber) const = 0;
    virtual void fillFromPropertyList(const platform::PropertyList& list) = 0;
    virtual std::shared_ptr<DataDocumentDrawingProtocol> clone() const = 0;

    // The update cycle of the document; markers do nothing.
    virtual void updateGraphWhenPossible() {}
    virtual void updateGraphicAskForRedraw(bool isCurrent) {}
    virtual void forceViewReset() {}
    virtual void updateNonGeometricCommands() {}
    virtual void endingAnUndoStreamJustFinished() {}
    virtual void disconnectBeforeClosing() {}
};

using KRGraphEntryPtr = std::shared_ptr<DataDocumentDrawingProtocol>;

// A graph of the list: the graph object with the name, flag and stored
// settings the list keeps for it. Keys of the stored content this build does
// not interpret are kept and written back unchanged.
class KRGraphEntry : public DataDocumentDrawingProtocol {
public:
    KRGraphEntry();
    explicit KRGraphEntry(std::shared_ptr<DataDocumentDrawing> drawing);
    // A graph of the document: a Cartesian graph with its head commands.
    static std::shared_ptr<KRGraphEntry> createForDocument(KRDocumentLink* document);
    bool drawsInCanvas() const override { return true; }
    int64_t serialNumber() const override { return serial_; }
    bool flagged() const override { return flagged_; }
    void setFlagged(bool flag) { flagged_ = flag; }
    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    std::string entryType() const override { return "XY"; }
    platform::PropertyList propertyList(bool saveSerialNumber) const override;
    void fillFromPropertyList(const platform::PropertyList& list) override;
    KRGraphEntryPtr clone() const override;
    DataDocumentDrawing* drawing() const { return drawing_.get(); }

    void updateGraphWhenPossible() override { waitingForUpdate_ = true; }
    void updateGraphicAskForRedraw(bool isCurrent) override;
    bool waitingForUpdate() const { return waitingForUpdate_; }
    int redrawCount() const { return redraws_; }
    int updateRequests() const { return updateRequests_; }
    // The graph's masks are chained again when its list changed.
    void endingAnUndoStreamJustFinished() override;
    // The graph and its commands leave the document (their settings stop
    // listening to it).
    void disconnectBeforeClosing() override;
    int streamEnds() const { return streamEnds_; }

private:
    std::shared_ptr<DataDocumentDrawing> drawing_;
    int64_t serial_;
    std::string name_;
    bool flagged_ = false;
    platform::PropertyList stored_;  // the content as read, for the keys kept unchanged
    bool waitingForUpdate_ = false;
    int redraws_ = 0;
    int updateRequests_ = 0;
    int streamEnds_ = 0;
};

class KRGraphGroupOpen : public DataDocumentDrawingProtocol {
public:
    KRGraphGroupOpen();
    int64_t serialNumber() const override { return serial_; }
    std::string entryType() const override { return "Group Open"; }
    bool isOpen() const { return open_; }
    void setOpen(bool open) { open_ = open; }
    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    // "untitled" without a name.
    std::string nameForGroup() const { return name_.empty() ? "untitled" : name_; }
    platform::PropertyList propertyList(bool saveSerialNumber) const override;
    void fillFromPropertyList(const platform::PropertyList& list) override;
    KRGraphEntryPtr clone() const override;

private:
    int64_t serial_;
    std::string name_;
    bool open_ = true;
};

class KRGraphGroupClose : public DataDocumentDrawingProtocol {
public:
    KRGraphGroupClose();
    int64_t serialNumber() const override { return serial_; }
    std::string entryType() const override { return "Group Close"; }
    platform::PropertyList propertyList(bool) const override;
    void fillFromPropertyList(const platform::PropertyList&) override {}
    KRGraphEntryPtr clone() const override;

private:
    int64_t serial_;
};
