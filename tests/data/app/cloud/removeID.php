<?php
require __DIR__ . '/common.php';
$id = $_GET['image'] ?? '';
load_record($id, $_GET['passkey'] ?? '');
unlink(record_file($id));
file_put_contents("$store/removed.txt", "$id\n", FILE_APPEND);
reply(['Removed' => (int)$id]);
