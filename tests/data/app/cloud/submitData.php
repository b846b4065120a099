<?php
// Checks the form of an upload: the slot's pass key, the Base64 payload
// against its size and SHA-256; keeps the fields it received.
require __DIR__ . '/common.php';
if ($_SERVER['REQUEST_METHOD'] !== 'POST') reply(['Error' => 'POST only']);
$ct = $_SERVER['CONTENT_TYPE'] ?? '';
if (stripos($ct, 'application/x-www-form-urlencoded') !== 0 || stripos($ct, 'charset=utf-8') === false)
    reply(['Error' => "Content type $ct"]);
// A slow service: it answers nothing for 12 seconds, unless the client goes.
if (($_POST['title'] ?? '') === 'slow') {
    for ($i = 0; $i < 120; $i++) {
        echo ' ';
        flush();
        if (connection_aborted()) exit;
        usleep(100000);
    }
    exit;
}
$id = $_POST['imageID'] ?? '';
$r = load_record($id, $_POST['passkey'] ?? '');
file_put_contents("$store/submit-$id.json", json_encode($_POST));
$data = base64_decode($_POST['payload'] ?? '', true);
if ($data === false) reply(['Error' => 'Payload is not Base64']);
if (strlen($data) != (int)($_POST['datasize'] ?? -1)) reply(['Error' => 'Size differs']);
if (hash('sha256', $data) !== ($_POST['datachecksum'] ?? '')) reply(['Error' => 'Checksum differs']);
$now = gmdate('Y-m-d H:i:s');
$r['type'] = $_POST['type'] ?? 'svg';
$r['width'] = $_POST['imagewidth'] ?? '';
$r['height'] = $_POST['imageheight'] ?? '';
if (isset($_POST['title'])) $r['title'] = $_POST['title'];
if (isset($_POST['path'])) $r['path'] = $_POST['path'];
$r['contentsize'] = strlen($data);
$r['created'] = $r['created'] ?? $now;
$r['modified'] = $now;
file_put_contents(record_file($id), json_encode($r));
reply(['Stored' => 'Yes', 'ID' => (int)$id]);
