#pragma once
// The link of a plain group start to a data object: where it is (a path, a
// "./" name beside the document's file, an "http://" address, or
// "dstore://" and an object identifier that the data store resolves), the
// object read from there (over http on a thread of its own, with time-outs;
// the result is taken on the main thread), the element its Sequence chooses,
// the structure table of its settings and the data-object columns it makes.
//
// Main thread only, except the fetch it starts.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Columns/KRGroupDataSource.h"
#include "app/Model/DataTable/KRDataObjectPackage.h"

class AmbrelColumn;
class DataDocumentTable;
class DSLocationWatcher;
class DSObject;
class KRDataColumnCollapserOpen;

class KRGroupDataLink : public KRGroupDataSource, public std::enable_shared_from_this<KRGroupDataLink> {
public:
    // Makes plain group starts take this link.
    static void install();
    // The folder of a data-store object by its identifier; none while the
    // program has no data store (then "dstore://" links to nothing).
    using StoreResolver = std::function<std::optional<std::string>(const std::string& identifier)>;
    static void setStoreResolver(StoreResolver resolver);
    // The time-outs of a fetch over http, in seconds.
    static void setHttpTimeouts(double connect, double total);

    explicit KRGroupDataLink(KRDataColumnCollapserOpen& group);
    ~KRGroupDataLink() override;

    // Where the URL Name points: a path, or an http address ending in "/";
    // none (with a message) for a name that cannot be made one.
    static std::optional<std::string> resolveLocation(const std::string& urlName, const std::string& documentFile);
    // The element the Sequence value chooses among `count` (-1 for none).
    static int64_t elementIndex(const std::optional<double>& sequence, int64_t count);

    // ---- the link ----
    // Asks for the link to the package at the path, put into the URL Name
    // without a change notice; an object folder of the data store becomes
    // its "dstore://" link.
    void connectToDataFile(const std::string& path);
    int64_t connectionMade() const { return connectionMade_; }
    // With undo: the kind asked for, and the link made.
    void connectToDataType(int64_t kind);
    void makeConnection(int64_t kind);
    void connectToURL();
    const std::string& connectedToURL() const { return connectedToURL_; }
    bool isLoading() const { return loading_; }
    bool isLinked() const { return object_.has_value(); }
    const std::optional<KRDataObjectPackage::Object>& object() const { return object_; }
    int64_t elementNumber() const { return elementNumber_; }
    // What became of a followed object on disk ("... is gone"); empty while it is there.
    const std::string& problem() const { return problem_; }
    // Whether the object's folder on disk is followed for other programs' changes.
    bool followsLocation() const;
    // "3/5" and the element's description, empty without an element.
    const std::string& sequenceInfo() const { return sequenceInfo_; }
    // The Sequence slider's range: 0 to the last element.
    std::pair<int64_t, int64_t> rangeOfSliderForSequence() const override;

    // ---- the structure table ----
    int64_t numberOfRowsInTableView() const;
    // "Name", "Type", "Include" ("MinusInButton" when the group holds the
    // column already, else none); "?" for any other identifier.
    std::optional<std::string> tableViewObjectValue(const std::string& identifier, int64_t row);
    // A member column refreshed from the chosen element's column of its
    // name: numbers into a binary number column (NaN rows masked out),
    // texts into a text column; undo puts the old cells back. Nothing when
    // the element has no such column or it holds the same cells already.
    void overwriteColumnRecordUndo(AmbrelColumn& column, bool recordUndo);
    // Data-object columns for the structure rows (all without rows), right
    // after the group start, in one undo step "Add Columns"; the count made.
    int64_t createConnectedColumns(const std::vector<int64_t>& rows);

    // ---- what the columns read ----
    bool isDataSource() override;
    void urlNameChanged() override { connectToURL(); }
    void sequenceChanged() override;
    void disconnect() override;
    std::optional<std::vector<double>> numbersForColumn(const std::string& name) override;
    std::optional<std::vector<std::string>> stringsForColumn(const std::string& name) override;
    bool offersColumn(const std::string& name, bool numbers) override;
    std::string elementID() override;
    std::vector<std::string> columnNames(bool numbers) override;
    bool openDataObjectAndEditColumnRow(const std::string& column, int64_t row) override;
    std::optional<std::vector<platform::PropertyList>> parameterRecords() override;
    std::optional<std::string> elementDescription() override;

private:
    DataDocumentTable* table() const;
    const KRDataObjectPackage::Element* element() const;
    std::optional<double> sequenceValue() const;
    void takeObject(std::optional<KRDataObjectPackage::Object> object);
    void setDataElement();
    void updateDataElementInfo();
    bool groupHoldsColumn(const std::string& name, const std::string& type, bool byElementName);
    // A store object is held (one use counted) and followed: its changes
    // ("DSObjectChanged") are read again.
    void followStoreObject(std::shared_ptr<DSObject> object);
    void releaseStoreObject();
    // The object at a folder on disk: the store's registry's (read again when
    // another program saved it since), else the package's.
    std::optional<KRDataObjectPackage::Object> readOnDisk(const std::string& location);
    // The folder followed: a rewrite read again, a removal said and the
    // columns left with what they hold.
    void followLocation(const std::string& location);
    void locationChanged(bool present);

    KRDataColumnCollapserOpen& group_;
    int64_t connectionMade_ = 0;
    std::string connectedToURL_;
    std::optional<KRDataObjectPackage::Object> object_;
    int64_t elementNumber_ = -1;
    std::string sequenceInfo_;
    bool loading_ = false;
    uint64_t generation_ = 0;
    std::shared_ptr<DSObject> storeObject_;
    uint64_t storeObserver_ = 0;
    std::unique_ptr<DSLocationWatcher> locationWatcher_;
    std::string problem_;
};
