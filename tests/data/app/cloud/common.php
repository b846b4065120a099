<?php
// Shared by the test image service's scripts: state lives in store/ beside
// them, replies are XML property lists.
$store = __DIR__ . '/store';
if (!is_dir($store)) mkdir($store);

function plist_value($v) {
    if (is_int($v)) return "<integer>$v</integer>";
    if (is_array($v)) {
        if (array_keys($v) === range(0, count($v) - 1)) {
            $s = '<array>';
            foreach ($v as $x) $s .= plist_value($x);
            return $s . '</array>';
        }
        $s = '<dict>';
        foreach ($v as $k => $x) $s .= '<key>' . htmlspecialchars($k) . '</key>' . plist_value($x);
        return $s . '</dict>';
    }
    return '<string>' . htmlspecialchars((string)$v) . '</string>';
}

function reply($dict) {
    header('Content-Type: text/xml');
    echo '<?xml version="1.0" encoding="UTF-8"?><plist version="1.0">' . plist_value($dict) . '</plist>';
    exit;
}

function record_file($id) {
    global $store;
    if (!preg_match('/^[0-9]+$/', (string)$id)) reply(['Error' => 'Bad ID']);
    return "$store/image-$id.json";
}

function load_record($id, $passkey) {
    $f = record_file($id);
    if (!file_exists($f)) reply(['Error' => 'No such image']);
    $r = json_decode(file_get_contents($f), true);
    if ($r['passkey'] !== $passkey) reply(['Error' => 'Wrong pass key']);
    return $r;
}
