<?php
// The test example service keeps what it receives in ../store.
$store = dirname(__DIR__) . '/store';
if (!is_dir($store)) mkdir($store);
function reply($dict) {
    header('Content-Type: text/xml');
    $s = '<?xml version="1.0"?><plist version="1.0"><dict>';
    foreach ($dict as $k => $v) $s .= '<key>' . htmlspecialchars($k) . '</key><string>' . htmlspecialchars($v) . '</string>';
    echo $s . '</dict></plist>';
    exit;
}
function decoded($text) {
    // 76-character lines, each ended by CR LF.
    $lines = explode("\r\n", $text);
    if (end($lines) !== '') reply(['Error' => 'No line end at the end']);
    array_pop($lines);
    foreach ($lines as $i => $l)
        if (strlen($l) > 76 || ($i < count($lines) - 1 && strlen($l) != 76)) reply(['Error' => "Line $i is " . strlen($l)]);
    $data = base64_decode(implode('', $lines), true);
    if ($data === false) reply(['Error' => 'Not Base64']);
    return $data;
}
function check_token() {
    if (($_POST['token'] ?? '') !== 'tok-1') reply(['Error' => 'Bad token']);
}
